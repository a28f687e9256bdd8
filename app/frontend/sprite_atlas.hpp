#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::frontend {

// A sprite's box in the atlas image, pixels from the top left.
struct SpriteRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SpriteRect&) const = default;
};

// The index of a sprite atlas: one sprite per line ("name x y width height"), "alias name
// target" for a second name, "index N name" for the sprite a numbered sprite tag shows, '#'
// comments and blank lines. Names are exact; a sprite a label asks for that is not here is
// drawn as a plain chip by the caller.
class SpriteAtlas {
public:
    // Reads an index; each line that cannot be read is named in `errors` ("line N: ...") and
    // skipped, so one bad entry loses only itself.
    static SpriteAtlas Parse(std::string_view text, std::vector<std::string>* errors = nullptr);

    std::optional<SpriteRect> Find(const std::string& name) const;
    std::optional<SpriteRect> FindIndex(int index) const;
    // A rich-text sprite run: by name when it has one, else by index.
    std::optional<SpriteRect> FindRun(const std::string& name, int index) const;
    bool empty() const { return _sprites.empty(); }

private:
    std::map<std::string, SpriteRect, std::less<>> _sprites;
    std::map<int, std::string> _indices;
};

}  // namespace app::frontend
