#include "engine/core/component_registry.hpp"

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

std::shared_ptr<const MethodInfo> ComponentType::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m->name == method) return m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(ComponentType type) {
    if (auto old = _byName.find(type.name); old != _byName.end() && old->second.type != type.type)
        _nameByType.erase(old->second.type);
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
