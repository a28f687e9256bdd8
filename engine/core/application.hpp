#pragma once

#include <string>

namespace engine {

// Facts about the running application that the platform would give us.
class Application {
public:
    // Directory for files that survive restarts. XDG data home by default; the runner and
    // tests point it elsewhere.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static const std::string& version();
    static void SetVersion(std::string version);

    // A stable identifier of this device: /etc/machine-id where present, else a value
    // kept in the data directory. Tests may set it.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    // True while the frame loop runs (false during teardown and in bare unit tests).
    static bool isPlaying() { return _isPlaying; }
    static void SetPlaying(bool playing) { _isPlaying = playing; }

private:
    static inline bool _isPlaying = false;
};

}  // namespace engine
