#include "engine/core/component_registry.hpp"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(ComponentType type) {
    _nameByType[type.type] = type.name;
    _byName[type.name] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _nameByType.find(type);
    return it == _nameByType.end() ? nullptr : Find(it->second);
}

}  // namespace engine
