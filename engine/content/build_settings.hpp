#pragma once

#include <string>
#include <vector>

namespace engine {

class ContentStore;

// The scenes of the build, by build index (0 is the boot scene), from content/build.json:
//   {"scenes": ["Scenes/Boot", "Scenes/Game"]}
struct BuildSettings {
    struct Entry {
        std::string path;  // content path of the scene file, e.g. "Scenes/Game"
        std::string name;  // its file name without extension, e.g. "Game"
    };
    std::vector<Entry> scenes;

    static BuildSettings Load(const ContentStore& store);
};

}  // namespace engine
