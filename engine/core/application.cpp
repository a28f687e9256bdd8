/*
 * Holds the application's settings in function-local statics and works out the paths and the
 * device identifier only when they are first asked for. A setter called before the first read
 * therefore replaces a default that is never computed. The device identifier can fall back to a
 * file in the data directory, so the data path has to be set before that identifier is first read.
 */
#include "engine/core/application.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/core/regular_file.hpp"

namespace engine {
namespace {

std::optional<std::string>& DataPath() {
    static std::optional<std::string> path;
    return path;
}

std::optional<std::string>& DeviceId() {
    static std::optional<std::string> id;
    return id;
}

std::string& VersionText() {
    static std::string version = TROWEL_VERSION;
    return version;
}

bool& QuitRequested() {
    static bool requested = false;
    return requested;
}

std::optional<std::string>& ContentDir() {
    static std::optional<std::string> dir;
    return dir;
}

// Set by --content; when set it is the only place content is looked for.
std::optional<std::string>& ChosenContentDir() {
    static std::optional<std::string> dir;
    return dir;
}

std::string DefaultDataPath() {
    const auto path =
        Application::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!path)
        throw std::runtime_error(
            "no usable home directory for the save data (HOME and XDG_DATA_HOME are unset, empty or "
            "relative); give one with --data-dir DIR");
    return *path;
}

// Gives an empty string for a path that is not a regular file, for one that yields no text and for
// a blank first line, so callers need a single test before moving on to their next source. Text
// without a newline is returned whole.
std::string ReadFirstLine(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = ReadRegularFile(path);
    } catch (const NotARegularFile&) {
        return {};
    }
    if (!text) return {};
    return text->substr(0, text->find('\n'));
}

// 64-bit FNV-1a; two seeds give the 128 bits of an identifier.
uint64_t Fnv1a(const std::string& text, uint64_t seed) {
    uint64_t hash = seed;
    for (unsigned char c : text) {
        // The 1a variant mixes the byte in before multiplying; swapping the two steps would change
        // every identifier derived from a machine id.
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string MakeDeviceId() {
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
    if (!machine.empty()) {
        // Derived rather than the machine id itself, which should not leave the machine, and
        // per user as well as per machine.
        const std::string key = "trowel:" + machine + ":" + std::to_string(::getuid());
        std::ostringstream out;
        // The width applies only to the next value written, so it is set for each half; with zero
        // fill the two 64-bit hashes always give 32 hex digits.
        out << std::hex << std::setfill('0') << std::setw(16) << Fnv1a(key, 14695981039346656037ull)
            << std::setw(16) << Fnv1a(key, 0x6c62272e07bb0142ull);
        return out.str();
    }
    namespace fs = std::filesystem;
    // Reached only when neither machine id file gives any text. A random value cannot be derived
    // again, so it is kept in a file and read back on later runs.
    const fs::path stored = fs::path(Application::persistentDataPath()) / "device-id";
    std::string kept = ReadFirstLine(stored.string());
    if (!kept.empty()) return kept;
    std::random_device rd;
    std::ostringstream out;
    out << std::hex << std::setfill('0');
    // Four draws of eight hex digits match the 32-digit length of the derived form.
    for (int i = 0; i < 4; ++i) out << std::setw(8) << rd();
    RequireRegularFileOrNothing(stored.string());
    std::ofstream(stored) << out.str() << "\n";
    return out.str();
}

bool& DataPathMade() {
    static bool made = false;
    return made;
}

}  // namespace

std::optional<std::string> Application::DefaultPersistentDataPath(const char* xdgDataHome, const char* home) {
    namespace fs = std::filesystem;
    // Relative values are invalid and ignored, as the XDG base directory rules say.
    const auto usable = [](const char* value) { return value && *value && fs::path(value).is_absolute(); };
    // With a relative first value such as "data" and a home of "/home/u", this line is passed over
    // and the result is "/home/u/.local/share/trowel".
    if (usable(xdgDataHome)) return (fs::path(xdgDataHome) / "trowel").string();
    if (usable(home)) return (fs::path(home) / ".local" / "share" / "trowel").string();
    return std::nullopt;
}

// Made on first use rather than when set, so that a run that stops early leaves no trace.
const std::string& Application::persistentDataPath() {
    if (!DataPath()) DataPath() = DefaultDataPath();
    if (!DataPathMade()) {
        // Creation is tried once for each path set, and the error code keeps a failure from
        // throwing here. SetPersistentDataPath clears the flag so that a new path gets its own
        // attempt.
        DataPathMade() = true;
        std::error_code ec;
        std::filesystem::create_directories(*DataPath(), ec);
    }
    return *DataPath();
}

std::vector<std::string> Application::contentSearchPath() {
    namespace fs = std::filesystem;
    if (ChosenContentDir()) return {*ChosenContentDir()};
    if (const char* env = std::getenv("TROWEL_CONTENT_DIR"); env && *env) return {env};
    std::vector<std::string> path;
    std::error_code ec;
    // The link names the running binary, so installed content is found whatever the working
    // directory is. A program in /usr/bin with the relative part ../share/trowel/content gives
    // /usr/share/trowel/content.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        path.push_back((exe.parent_path() / TROWEL_INSTALLED_CONTENT_FROM_BIN).lexically_normal().string());
    path.push_back(TROWEL_SOURCE_CONTENT_DIR);
    return path;
}

std::optional<std::string> Application::findContentDirectory() {
    for (const std::string& dir : contentSearchPath()) {
        std::error_code ec;
        // The error code overload makes a missing or unreadable folder count as one without
        // content, and the search goes on.
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / "build.json", ec)) return dir;
    }
    return std::nullopt;
}

const std::string& Application::contentDirectory() {
    // The search path has at least one entry in every branch, so front() is valid. The answer is
    // cached, and later changes to the environment do not move it.
    if (!ContentDir()) ContentDir() = findContentDirectory().value_or(contentSearchPath().front());
    return *ContentDir();
}

void Application::SetContentDirectory(std::string path) {
    // Both values are needed: the first narrows later searches to this folder, the second replaces
    // an answer already cached.
    ChosenContentDir() = path;
    ContentDir() = std::move(path);
}

void Application::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
    DataPathMade() = false;
}

void Application::Quit() {
    QuitRequested() = true;
}

bool Application::isQuitRequested() {
    return QuitRequested();
}

void Application::ResetQuit() {
    QuitRequested() = false;
}

const std::string& Application::version() {
    return VersionText();
}
void Application::SetVersion(std::string version) {
    VersionText() = std::move(version);
}

const std::string& Application::deviceUniqueIdentifier() {
    if (!DeviceId()) DeviceId() = MakeDeviceId();
    return *DeviceId();
}

void Application::SetDeviceUniqueIdentifier(std::string id) {
    DeviceId() = std::move(id);
}

}  // namespace engine
