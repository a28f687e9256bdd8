#pragma once

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/ref.hpp"

namespace Quorvanta::Lite::Utils {

// The build number, shipped as the resource "Quorvanta/BuildNumber":
//   {"type": "Quorvanta.Lite.Utils.BuildNumberContainer", "fields": {"_buildNumber": 12}}
class BuildNumberContainer : public engine::Asset {
    TROWEL_REFLECTED;

public:
    static constexpr const char* kResourcePath = "Quorvanta/BuildNumber";

    // The shipped asset, loaded on first use; without one, a default instance (build number
    // 0) made with an information line. Both live as long as the engine.
    static BuildNumberContainer& Instance();

    int BuildNumber() const { return _buildNumber; }

private:
    static BuildNumberContainer& CreateDefault();

    int _buildNumber = 0;

    static inline engine::Ref<BuildNumberContainer> _instance;
};

}  // namespace Quorvanta::Lite::Utils
