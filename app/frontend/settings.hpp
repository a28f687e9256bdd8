#pragma once

#include <filesystem>
#include <optional>

namespace app::frontend {

// What a player sets and expects to find again: kept apart from the save data.
struct Settings {
    static constexpr int kMinSize = 320;
    static constexpr int kMaxSize = 16384;

    int width = 1280;
    int height = 720;
    std::optional<int> x;  // window position; centred when absent
    std::optional<int> y;
    bool fullscreen = false;
    bool vsync = true;
    float volume = 0.8f;  // 0 to 1
    bool mute = false;

    bool operator==(const Settings&) const = default;
};

// settings.json in the XDG config home. A damaged or hand-edited file never stops the game:
// each field that is wrong is a warning naming the file and the field, and takes its default.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : _path(std::move(path)) {}

    // $XDG_CONFIG_HOME/trowel/settings.json when that is an absolute path, else
    // ~/.config/trowel/settings.json; none without a home.
    static std::optional<std::filesystem::path> DefaultPath();

    const std::filesystem::path& path() const { return _path; }
    Settings Load() const;
    // Replaces the file atomically; false (and a warning) when it cannot be written.
    bool Save(const Settings& settings) const;

private:
    std::filesystem::path _path;
};

}  // namespace app::frontend
