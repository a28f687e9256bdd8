/*
 * Keeps the settings in a JSON file. Load starts from the defaults and replaces a field only when
 * the file has a fitting value for it, so one bad field costs that field alone. Save writes a
 * temporary file next to the target and renames it into place, so the old settings stay whole
 * until the new ones are written.
 */
#include "app/frontend/settings.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/log.hpp"

namespace app::frontend {
namespace {

using nlohmann::json;

// Checks and copies one field at a time. A missing field leaves the value as it was without a
// word; one that does not fit does the same with a warning. It holds references, so the path and
// the JSON must outlive it.
class FieldReader {
public:
    FieldReader(const std::filesystem::path& path, const json& root) : _path(path), _root(root) {}

    void Int(const char* name, int& value, int low, int high) {
        const json* field = Find(name);
        if (!field) return;
        // Compared as long long before narrowing to int, so 4294967297 is refused and does not
        // wrap round to 1.
        if (!field->is_number_integer() || field->get<long long>() < low || field->get<long long>() > high)
            return Refuse(name, "a whole number from " + std::to_string(low) + " to " + std::to_string(high),
                          std::to_string(value));
        value = field->get<int>();
    }

    void OptionalInt(const char* name, std::optional<int>& value) {
        const json* field = Find(name);
        if (!field) return;
        constexpr long long kLimit = 1 << 20;
        // Allows 1048576 pixels either way. Negative places are valid, as on a screen to the left
        // of the main one.
        if (!field->is_number_integer() || std::llabs(field->get<long long>()) > kLimit)
            return Refuse(name, "a whole number of pixels", "centred");
        value = field->get<int>();
    }

    void Bool(const char* name, bool& value) {
        const json* field = Find(name);
        if (!field) return;
        if (!field->is_boolean()) return Refuse(name, "true or false", value ? "true" : "false");
        value = field->get<bool>();
    }

    void Fraction(const char* name, float& value) {
        const json* field = Find(name);
        if (!field) return;
        // A whole 0 or 1 passes too, since is_number accepts integers.
        if (!field->is_number() || !(field->get<double>() >= 0.0 && field->get<double>() <= 1.0)) {
            std::ostringstream fallback;
            fallback << value;
            return Refuse(name, "a number from 0 to 1", fallback.str());
        }
        value = field->get<float>();
    }

private:
    const json* Find(const char* name) const {
        auto it = _root.find(name);
        return it == _root.end() ? nullptr : &*it;
    }

    void Refuse(const char* name, const std::string& expected, const std::string& fallback) const {
        engine::Log::Warning("Settings " + _path.string() + ": field \"" + name + "\" should be " + expected +
                             "; using " + fallback);
    }

    const std::filesystem::path& _path;
    const json& _root;
};

}  // namespace

// XDG_CONFIG_HOME is tried before HOME. With no absolute path in either there is no default place.
std::optional<std::filesystem::path> SettingsFile::DefaultPath() {
    namespace fs = std::filesystem;
    // The XDG rules ignore a relative config home.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "trowel" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return fs::path(home) / ".config" / "trowel" / "settings.json";
    return std::nullopt;
}

Settings SettingsFile::Load() const {
    Settings settings;
    std::error_code ec;
    // A missing file is normal, as on a first run, and gives the defaults without a warning.
    if (!std::filesystem::exists(_path, ec)) return settings;
    if (!std::filesystem::is_regular_file(_path, ec)) {
        engine::Log::Warning("Settings " + _path.string() + " is not a regular file; using the defaults");
        return settings;
    }
    std::ifstream in(_path);
    // The last argument turns exceptions off: broken or empty text comes back as a discarded
    // value.
    const json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warning("Settings " + _path.string() + " is not a JSON object; using the defaults");
        return settings;
    }
    FieldReader read(_path, root);
    read.Int("width", settings.width, Settings::kMinSize, Settings::kMaxSize);
    read.Int("height", settings.height, Settings::kMinSize, Settings::kMaxSize);
    read.OptionalInt("x", settings.x);
    read.OptionalInt("y", settings.y);
    read.Bool("fullscreen", settings.fullscreen);
    read.Bool("vsync", settings.vsync);
    read.Fraction("volume", settings.volume);
    read.Bool("mute", settings.mute);
    return settings;
}

bool SettingsFile::Save(const Settings& settings) const {
    // Volume is rounded to thousandths and divided as a double, so 0.7f is written as 0.7 and not
    // as 0.699999988.
    json root = {{"width", settings.width},
                 {"height", settings.height},
                 {"fullscreen", settings.fullscreen},
                 {"vsync", settings.vsync},
                 {"volume", std::round(settings.volume * 1000.0f) / 1000.0},
                 {"mute", settings.mute}};
    // An unset place is left out, and Load then leaves it unset.
    if (settings.x) root["x"] = *settings.x;
    if (settings.y) root["y"] = *settings.y;
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not looked at, because opening the staged file then fails and is reported
    // below.
    fs::create_directories(_path.parent_path(), ec);
    // Staying in the same folder keeps the rename within one file system, and the process id keeps
    // two running copies from writing to one staged file.
    const fs::path staged = _path.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(staged, std::ios::trunc);
        out << root.dump(2) << "\n";
        // Flushing brings out write errors that buffering may hide, and it also fails when the
        // file could not be opened.
        if (!out.flush()) {
            fs::remove(staged, ec);
            engine::Log::Warning("Settings " + _path.string() + " cannot be written");
            return false;
        }
    }
    // The stream was closed at the end of the block above, so the staged file is complete before
    // it replaces the old one.
    fs::rename(staged, _path, ec);
    if (ec) {
        fs::remove(staged, ec);
        engine::Log::Warning("Settings " + _path.string() + " cannot be written: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace app::frontend
