/*
 * Finds a component type's wirable method by name, the first match winning, and holds the one
 * process-wide registry.
 */
#include "engine/core/component_registry.hpp"

namespace engine {

std::shared_ptr<const MethodInfo> ComponentType::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m->name == method) return m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
