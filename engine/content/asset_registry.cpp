#include "engine/content/asset_registry.hpp"

namespace engine {

const FieldInfo* AssetType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

AssetRegistry& AssetRegistry::Instance() {
    static AssetRegistry registry;
    return registry;
}

void AssetRegistry::Register(AssetType type) {
    if (auto old = _byName.find(type.name); old != _byName.end() && old->second.type != type.type)
        _nameByType.erase(old->second.type);
    _nameByType[type.type] = type.name;
    _byName[type.name] = std::move(type);
}

const AssetType* AssetRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &it->second;
}

const AssetType* AssetRegistry::Find(std::type_index type) const {
    auto it = _nameByType.find(type);
    return it == _nameByType.end() ? nullptr : Find(it->second);
}

}  // namespace engine
