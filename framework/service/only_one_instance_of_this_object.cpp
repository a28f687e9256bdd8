/*
 * The first object to wake under a name enters it in a map shared by the whole process; later ones
 * find the name and are destroyed.
 */
#include "framework/service/only_one_instance_of_this_object.hpp"

#include "engine/core/engine.hpp"

namespace Quorvanta::Lite::AntiPattern {

TROWEL_COMPONENT(OnlyOneInstanceOfThisObject, "Quorvanta.Lite.AntiPattern.OnlyOneInstanceOfThisObject")

std::unordered_map<std::string, engine::Ref<engine::GameObject>>&
OnlyOneInstanceOfThisObject::SavedInstances() {
    static std::unordered_map<std::string, engine::Ref<engine::GameObject>> savedInstances;
    return savedInstances;
}

void OnlyOneInstanceOfThisObject::Awake() {
    auto& saved = SavedInstances();
    // Only the key is tested, so an entry counts whatever its Ref now holds.
    if (saved.contains(gameObject().name())) {
        engine::Destroy(gameObject());
        return;
    }
    saved.emplace(gameObject().name(), engine::Ref<engine::GameObject>(&gameObject()));
}

}  // namespace Quorvanta::Lite::AntiPattern
