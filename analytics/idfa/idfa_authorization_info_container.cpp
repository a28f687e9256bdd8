/*
 * Builds the container from a resource asset on the first Instance call and keeps it for later
 * ones. Load tries the asset first and falls back to a default-constructed container, so Instance
 * has an object to dereference either way. FromFields starts from the member defaults and
 * overwrites only the fields that are present with the expected JSON type.
 */
#include "analytics/idfa/idfa_authorization_info_container.hpp"

#include "analytics/settings/resource_asset.hpp"
#include "engine/core/log.hpp"

namespace Quorvanta::Analytics::IdfaAuthorization {

std::unique_ptr<IdfaAuthorizationInfoContainer> IdfaAuthorizationInfoContainer::_instance;

const IdfaAuthorizationInfoContainer& IdfaAuthorizationInfoContainer::Instance() {
    if (!_instance) _instance = Load();
    return *_instance;
}

std::unique_ptr<IdfaAuthorizationInfoContainer> IdfaAuthorizationInfoContainer::Load() {
    if (auto loaded = LoadFromResources(resourcePath)) return loaded;
    engine::Log::Info(
        "QUORVANTA ANALYTICS: There's no Idfa authorization info container. Creating a new one.");
    return std::make_unique<IdfaAuthorizationInfoContainer>();
}

std::unique_ptr<IdfaAuthorizationInfoContainer> IdfaAuthorizationInfoContainer::LoadFromResources(
    std::string_view path) {
    std::optional<nlohmann::json> fields = LoadResourceAssetFields(path, assetType);
    if (!fields) return nullptr;
    return FromFields(*fields);
}

std::unique_ptr<IdfaAuthorizationInfoContainer> IdfaAuthorizationInfoContainer::FromFields(
    const nlohmann::json& fields) {
    auto container = std::make_unique<IdfaAuthorizationInfoContainer>();
    // JSON that is not an object yields the defaults rather than null, so Load treats it as found
    // and does not log the missing-container line.
    if (!fields.is_object()) return container;
    if (auto it = fields.find("_userTrackingUsageDescription"); it != fields.end() && it->is_string())
        container->_userTrackingUsageDescription = it->get<std::string>();
    if (auto it = fields.find("_skadNetworkIds"); it != fields.end() && it->is_array()) {
        // An array replaces the two default ids instead of adding to them. An empty array
        // therefore leaves no ids, and entries that are not strings are dropped.
        container->_skadNetworkIds.clear();
        for (const auto& id : *it)
            if (id.is_string()) container->_skadNetworkIds.push_back(id.get<std::string>());
    }
    return container;
}

}  // namespace Quorvanta::Analytics::IdfaAuthorization
