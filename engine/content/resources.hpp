#pragma once

#include <string>

#include "engine/content/content_store.hpp"

namespace engine {

// Settings and data assets by path under content/Resources ("Quorvanta/SaveSettings" is
// content/Resources/Quorvanta/SaveSettings.json). Loaded once and cached for the engine's
// life; null when there is no such file or it holds another type, in which case the caller
// makes its own default instance.
class Resources {
public:
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadAsset(path));
    }
    static Asset* LoadAsset(const std::string& path);
};

}  // namespace engine
