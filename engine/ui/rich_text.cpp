/*
 * Turns tagged label text into a flat list of runs in one pass. Parser::Run copies plain
 * characters into _pending and offers each bracketed stretch to Tag, which either consumes it
 * whole or refuses it and leaves it as text. Flush turns _pending into a run in the current
 * colour, so it has to run before the colour stack changes or a sprite is added. The small helpers
 * above the parser read attribute values without copying them.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace engine {

namespace {

// Longer bracketed text is never a tag; this bounds the look-ahead for the closing '>'.
constexpr size_t kMaxTagLength = 128;
// Nine digits reach at most 999999999, which fits a 32-bit int, so ParseIndex cannot overflow.
constexpr size_t kMaxIndexDigits = 9;

char Lower(char c) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a char of non-ASCII text can have.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Only `s` is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i]) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts digits alone, so "-1" is refused and a parsed index can never be mistaken for the -1
// that means no index.
std::optional<int> ParseIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxIndexDigits) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Reads an attribute value at the start of `s`: "quoted" or a bare word up to a blank. Returns
// nothing for an unterminated quote.
std::optional<std::string_view> ReadValue(std::string_view& s) {
    if (!s.empty() && (s.front() == '"' || s.front() == '\'')) {
        const char quote = s.front();
        const size_t end = s.find(quote, 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view value = s.substr(1, end - 1);
        // Drops the value and both quotes from `s`, so the caller goes on with the next attribute.
        s.remove_prefix(end + 1);
        return value;
    }
    size_t end = 0;
    while (end < s.size() && !IsSpace(s[end])) ++end;
    const std::string_view value = s.substr(0, end);
    s.remove_prefix(end);
    return value;
}

std::string_view Unquote(std::string_view s) {
    // The size test keeps a lone quote mark from counting as both its opening and closing quote.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

std::optional<Color> ParseColorValue(std::string_view value) {
    value = Unquote(Trim(value));
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') return Color::FromHex(value);
    return Color::FromName(value);
}

// The body of a sprite tag after the word "sprite"; fills the sprite fields of `run`.
bool ParseSprite(std::string_view body, RichTextRun& run) {
    if (!body.empty() && body.front() == '=') {
        body.remove_prefix(1);
        const auto value = ReadValue(body);
        if (!value || value->empty()) return false;
        // A number here is a sprite index, anything else a set name. A set name alone picks no
        // sprite, so <sprite=abc> fails the final check unless an index or name follows.
        if (const auto index = ParseIndex(*value))
            run.spriteIndex = *index;
        else
            run.spriteAsset = std::string(*value);
    } else if (!body.empty() && !IsSpace(body.front())) {
        return false;  // "<spritefoo>" is some other tag
    }
    while (true) {
        while (!body.empty() && IsSpace(body.front())) body.remove_prefix(1);
        if (body.empty()) break;
        size_t keyEnd = 0;
        while (keyEnd < body.size() && body[keyEnd] != '=' && !IsSpace(body[keyEnd])) ++keyEnd;
        std::string key;
        for (char c : body.substr(0, keyEnd)) key += Lower(c);
        body.remove_prefix(keyEnd);
        // The '=' must touch the key: "index =2" makes the whole tag malformed.
        if (body.empty() || body.front() != '=') return false;
        body.remove_prefix(1);
        const auto value = ReadValue(body);
        if (!value) return false;
        if (key == "index") {
            const auto index = ParseIndex(*value);
            if (!index) return false;
            run.spriteIndex = *index;
            // Index and name clear each other, so when a tag gives both, the later one wins.
            run.spriteName.clear();
        } else if (key == "name") {
            if (value->empty()) return false;
            run.spriteName = std::string(*value);
            run.spriteIndex = -1;
        }
        // Other attributes (tint, color, anim) change nothing in this model.
    }
    return run.spriteIndex >= 0 || !run.spriteName.empty();
}

class Parser {
public:
    // Keeps only a view of the text, so the caller's characters must outlive the parser.
    Parser(std::string_view text, Color base) : _text(text), _base(base) {}

    std::vector<RichTextRun> Run() {
        size_t i = 0;
        while (i < _text.size()) {
            if (_text[i] == '<') {
                const size_t limit = std::min(_text.size(), i + 1 + kMaxTagLength);
                // The search also stops at another '<', so in "a < b <color=red>" the first
                // bracket stays text and the second still opens its tag.
                size_t close = i + 1;
                while (close < limit && _text[close] != '>' && _text[close] != '<') ++close;
                if (close < limit && _text[close] == '>' && Tag(_text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // After a refused tag only the '<' is taken as text; scanning resumes at the character
            // after it.
            _pending += _text[i];
            ++i;
        }
        Flush();
        // Moves the runs out, so a Parser is good for one Run.
        return std::move(_runs);
    }

private:
    Color Current() const { return _colors.empty() ? _base : _colors.back(); }

    void Flush() {
        if (_pending.empty()) return;
        // Text that continues in the same colour joins the previous run, so a colour tag that
        // changes nothing does not split the text.
        if (!_runs.empty() && _runs.back().kind == RichTextRunKind::Text && _runs.back().color == Current()) {
            _runs.back().text += _pending;
        } else {
            RichTextRun run;
            run.text = std::move(_pending);
            run.color = Current();
            _runs.push_back(std::move(run));
        }
        _pending.clear();
    }

    bool Tag(std::string_view tag) {
        if (tag.empty()) return false;
        if (StartsWithNoCase(tag, "/color")) {
            // Blanks may follow the word, as in "</color >", but any other character makes it some
            // other tag.
            if (!Trim(tag.substr(6)).empty()) return false;
            Flush();
            if (!_colors.empty()) _colors.pop_back();
            return true;
        }
        if (StartsWithNoCase(tag, "color=")) {
            const auto color = ParseColorValue(tag.substr(6));
            if (!color) return false;
            Flush();
            _colors.push_back(*color);
            return true;
        }
        if (StartsWithNoCase(tag, "sprite")) {
            RichTextRun run;
            run.kind = RichTextRunKind::Sprite;
            if (!ParseSprite(tag.substr(6), run)) return false;
            // Flushed only once the sprite has parsed, so text before it keeps its place and a
            // malformed tag does not disturb _pending.
            Flush();
            run.color = Current();
            _runs.push_back(std::move(run));
            return true;
        }
        return false;
    }

    std::string_view _text;
    Color _base;
    std::vector<Color> _colors;
    std::vector<RichTextRun> _runs;
    std::string _pending;
};

}  // namespace

// The runs own their strings, so they stay valid after `text` is gone.
std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor) {
    return Parser(text, baseColor).Run();
}

std::string RichTextVisibleText(const std::vector<RichTextRun>& runs) {
    std::string out;
    for (const RichTextRun& run : runs)
        if (run.kind == RichTextRunKind::Text) out += run.text;
    return out;
}

}  // namespace engine
