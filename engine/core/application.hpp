#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Facts about the running application that the platform would give us.
class Application {
public:
    // Directory for files that survive restarts, created when missing: $XDG_DATA_HOME/trowel,
    // else ~/.local/share/trowel. The runner (--data-dir) and tests point it elsewhere. With
    // neither variable usable it throws std::runtime_error asking for --data-dir, rather than
    // letting every user share one directory.
    static const std::string& persistentDataPath();
    // The default above from the two variables' values (null when unset): relative or empty
    // values are ignored; nullopt when neither is usable.
    static std::optional<std::string> DefaultPersistentDataPath(const char* xdgDataHome, const char* home);
    static void SetPersistentDataPath(std::string path);

    // The project version from the build (TROWEL_VERSION).
    static const std::string& version();
    static void SetVersion(std::string version);

    // A stable identifier of this machine and user: derived from the machine id where it is
    // readable, else a random value made once and kept in the data directory. Never log it.
    // Tests may set it.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);

    // Root of the game's content files (scenes, templates, catalogues, resources): the first
    // folder of the search path that holds content, else the first place looked.
    static const std::string& contentDirectory();
    static void SetContentDirectory(std::string path);
    // Where content is looked for, in order: the folder set by SetContentDirectory (--content),
    // $TROWEL_CONTENT_DIR, the content installed beside the program (../share/trowel/content
    // from bin/), the source tree's content for a run from the build tree. A folder the user
    // names is final: it is never swapped for another.
    static std::vector<std::string> contentSearchPath();
    // The first folder of the search path that holds content (a build.json), if any.
    static std::optional<std::string> findContentDirectory();

    // Asks the runner to stop after the current frame.
    static void Quit();
    static bool isQuitRequested();
    static void ResetQuit();

    // True while the frame loop runs (false during teardown and in bare unit tests).
    static bool isPlaying() { return _isPlaying; }
    static void SetPlaying(bool playing) { _isPlaying = playing; }

private:
    static inline bool _isPlaying = false;
};

}  // namespace engine
