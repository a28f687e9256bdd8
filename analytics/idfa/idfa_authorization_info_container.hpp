#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quorvanta::Analytics::IdfaAuthorization {

// The tracking-permission texts and ad network ids of an iPhone build.
class IdfaAuthorizationInfoContainer {
public:
    static constexpr std::string_view resourcePath = "Quorvanta/IdfaAuthorizationInfoContainer";
    static constexpr std::string_view assetType =
        "Quorvanta.Analytics.IdfaAuthorization.IdfaAuthorizationInfoContainer";

    static const IdfaAuthorizationInfoContainer& Instance();

    // The asset from the resources, or the initial values with the "no container" log line.
    static std::unique_ptr<IdfaAuthorizationInfoContainer> Load();
    static std::unique_ptr<IdfaAuthorizationInfoContainer> LoadFromResources(std::string_view path);
    static std::unique_ptr<IdfaAuthorizationInfoContainer> FromFields(const nlohmann::json& fields);

    const std::string& UserTrackingUsageDescription() const { return _userTrackingUsageDescription; }
    const std::vector<std::string>& SkadNetworkIds() const { return _skadNetworkIds; }

private:
    std::string _userTrackingUsageDescription =
        "Your data may be used by our team and our partners for personalized advertising and analytics "
        "purposes.";
    std::vector<std::string> _skadNetworkIds{"v9wttpbfk9.skadnetwork", "n38lu8286q.skadnetwork"};

    static std::unique_ptr<IdfaAuthorizationInfoContainer> _instance;
};

}  // namespace Quorvanta::Analytics::IdfaAuthorization
