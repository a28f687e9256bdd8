#include "engine/core/application.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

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

std::optional<std::string>& ContentDir() {
    static std::optional<std::string> dir;
    return dir;
}

std::string DefaultDataPath() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "Trowel").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "Trowel").string();
    return (fs::temp_directory_path() / "Trowel").string();
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

std::string MakeDeviceId() {
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (!machine.empty()) return machine;
    namespace fs = std::filesystem;
    const fs::path stored = fs::path(Application::persistentDataPath()) / "device-id";
    std::string kept = ReadFirstLine(stored.string());
    if (!kept.empty()) return kept;
    std::random_device rd;
    std::ostringstream out;
    out << std::hex;
    for (int i = 0; i < 4; ++i) out << rd();
    std::error_code ec;
    fs::create_directories(stored.parent_path(), ec);
    std::ofstream(stored) << out.str() << "\n";
    return out.str();
}

}  // namespace

const std::string& Application::persistentDataPath() {
    if (!DataPath()) DataPath() = DefaultDataPath();
    return *DataPath();
}

const std::string& Application::contentDirectory() {
    if (!ContentDir()) {
        const char* env = std::getenv("TROWEL_CONTENT_DIR");
        ContentDir() = (env && *env) ? std::string(env) : std::string(TROWEL_SOURCE_CONTENT_DIR);
    }
    return *ContentDir();
}

void Application::SetContentDirectory(std::string path) {
    ContentDir() = std::move(path);
}

void Application::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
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
