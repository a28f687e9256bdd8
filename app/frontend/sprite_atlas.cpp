/*
 * Reads the text index of an atlas image and looks up sprite boxes by name or number. Parse fills
 * the two maps in one pass over the lines and holds aliases back until the end, so an alias may
 * precede its target. Numbers map to names, not boxes, so FindIndex goes through Find and a number
 * may refer to an alias.
 */
#include "app/frontend/sprite_atlas.hpp"

#include <sstream>

namespace app::frontend {

SpriteAtlas SpriteAtlas::Parse(std::string_view text, std::vector<std::string>* errors) {
    SpriteAtlas atlas;
    std::vector<std::pair<std::string, std::string>> aliases;  // resolved once every sprite is known
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (errors) errors->push_back("line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        // Only a leading '#' makes a comment; after a complete entry it is an extra word, and the
        // line is rejected.
        if (!(words >> first) || first[0] == '#') continue;
        std::string extra;
        if (first == "alias") {
            std::string name, target;
            if (!(words >> name >> target) || words >> extra) {
                fail("expected \"alias name target\"");
                continue;
            }
            aliases.emplace_back(name, target);
        } else if (first == "index") {
            int index = -1;
            std::string name;
            if (!(words >> index >> name) || index < 0 || words >> extra) {
                fail("expected \"index N name\"");
                continue;
            }
            atlas._indices[index] = name;
        } else {
            SpriteRect r;
            if (!(words >> r.x >> r.y >> r.width >> r.height) || words >> extra || r.x < 0 || r.y < 0 ||
                r.width <= 0 || r.height <= 0) {
                fail("expected \"name x y width height\" with a positive size");
                continue;
            }
            atlas._sprites[first] = r;
        }
    }
    // Resolved in file order, so an alias may name an earlier alias but not a later one.
    for (const auto& [name, target] : aliases) {
        const auto it = atlas._sprites.find(target);
        if (it == atlas._sprites.end()) {
            if (errors) errors->push_back("alias " + name + ": no sprite " + target);
            continue;
        }
        // emplace leaves an existing name alone: a sprite wins over an alias, and the first of two
        // aliases wins.
        atlas._sprites.emplace(name, it->second);
    }
    return atlas;
}

std::optional<SpriteRect> SpriteAtlas::Find(const std::string& name) const {
    const auto it = _sprites.find(name);
    if (it == _sprites.end()) return std::nullopt;
    return it->second;
}

std::optional<SpriteRect> SpriteAtlas::FindIndex(int index) const {
    const auto it = _indices.find(index);
    if (it == _indices.end()) return std::nullopt;
    // Gives nullopt too when the index names an unknown sprite, which Parse does not report.
    return Find(it->second);
}

std::optional<SpriteRect> SpriteAtlas::FindRun(const std::string& name, int index) const {
    return name.empty() ? FindIndex(index) : Find(name);
}

}  // namespace app::frontend
