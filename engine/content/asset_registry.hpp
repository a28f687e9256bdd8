#pragma once

#include <functional>
#include <memory>

#include "engine/content/asset.hpp"
#include "engine/core/type_registry.hpp"

namespace engine {

// How content builds and fills a data asset type it knows by name.
struct AssetType : RegisteredType {
    std::function<std::unique_ptr<Asset>()> create;
    std::function<void*(Asset&)> self;
};

class AssetRegistry : public TypeRegistry<AssetType> {
public:
    static AssetRegistry& Instance();
};

}  // namespace engine
