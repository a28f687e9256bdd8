#pragma once

#include <cstdint>
#include <string>

namespace Quorvanta::Lite::Utils {

// Settings of the save store, shipped as the resource "Quorvanta/SaveSettings", i.e. the file
// <content>/Resources/Quorvanta/SaveSettings.json of the shape
//   {"type": "Quorvanta.Lite.Utils.SaveSettings", "fields": {"_hashKey": <32-bit int>}}
// `_hashKey` keys the HMAC of the save file (as its decimal text). A missing or unreadable
// asset, or a missing or out-of-range field, leaves the built-in key, so that saves written
// by any build stay verifiable.
class SaveSettings {
public:
    static constexpr std::int32_t kDefaultHashKey = 1739582461;
    static constexpr const char* kResourcePath = "Quorvanta/SaveSettings";

    SaveSettings() = default;
    explicit SaveSettings(std::int32_t hashKey) : _hashKey(hashKey) {}

    std::int32_t HashKey() const { return _hashKey; }

    // Reads the shipped asset under engine::Application::contentDirectory().
    static SaveSettings Load();
    static SaveSettings LoadFile(const std::string& path);

private:
    std::int32_t _hashKey = kDefaultHashKey;
};

}  // namespace Quorvanta::Lite::Utils
