#pragma once

#include <string>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"

namespace Quorvanta::Analytics {

// The content-side declaration of the analytics settings asset, so that the content check
// validates the shipped file; AnalyticsSettings reads it at run time.
class AnalyticsSettingsAsset : public engine::Asset {
    TROWEL_REFLECTED;

public:
    std::string _gameAnalyticsIosGameKey;
    std::string _gameAnalyticsIosSecretKey;
    std::string _gameAnalyticsAndroidGameKey;
    std::string _gameAnalyticsAndroidSecretKey;
    std::string _facebookAppId;
    bool _loggingEnabled = false;
};

}  // namespace Quorvanta::Analytics
