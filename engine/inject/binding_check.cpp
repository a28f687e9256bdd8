/*
 * Checks a scene's bindings without running a binding step. FindBindingFaults goes over the
 * components twice: the first pass gathers what the installers declare, the second compares that
 * with what the components need. The first must finish before the second starts, so that an
 * installer late in the order still serves a component ahead of it. Faults are collected, not
 * thrown, so one call can report several.
 */
#include "engine/inject/binding_check.hpp"

#include <set>
#include <typeindex>

#include "engine/content/object_path.hpp"
#include "engine/content/type_name.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/inject/installer.hpp"

namespace engine {

std::vector<Component*> ComponentsOf(Scene& scene) {
    std::vector<Component*> components;
    for (GameObject* root : scene.GetRootGameObjects())
        root->ForEachInHierarchy(
            [&](GameObject& go) {
                for (const auto& c : go.components())
                    if (c->IsAlive()) components.push_back(c.get());
            },
            true);
    return components;
}

std::vector<InjectionError> FindBindingFaults(const std::vector<Component*>& components) {
    std::vector<InjectionError> faults;
    // Seeded with the container, which resolves itself without a binding.
    std::set<std::type_index> bound{typeid(DiContainer)};
    for (Component* c : components) {
        const auto* installer = dynamic_cast<const MonoInstaller*>(c);
        if (!installer) continue;
        for (const std::type_index& service : installer->BoundServices())
            if (!bound.insert(service).second)
                faults.emplace_back(TypeName(service) + " is bound twice", ObjectPath(c->gameObject()));
    }
    // Services already reported as missing: when three components need the same one, only the
    // first adds a fault.
    std::set<std::type_index> reported;
    for (Component* c : components) {
        const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*c));
        if (!type || !type->construct) continue;
        for (const std::type_index& dependency : type->dependencies)
            if (!bound.count(dependency) && reported.insert(dependency).second)
                faults.emplace_back(type->name + " needs " + TypeName(dependency) + ", which is not bound",
                                    ObjectPath(c->gameObject()));
    }
    return faults;
}

}  // namespace engine
