#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/component_registry.hpp"

namespace engine {

// How content builds and fills a data asset type it knows by name.
struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Asset>()> create;
    std::function<void*(Asset&)> self;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
};

class AssetRegistry {
public:
    static AssetRegistry& Instance();

    void Register(AssetType type);
    const AssetType* Find(std::string_view name) const;
    const AssetType* Find(std::type_index type) const;

private:
    std::map<std::string, AssetType, std::less<>> _byName;
    std::map<std::type_index, std::string> _nameByType;
};

}  // namespace engine
