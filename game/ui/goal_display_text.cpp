#include "game/ui/goal_display_text.hpp"

#include "game/museum/donate_zone.hpp"
#include "game/museum/museum_item.hpp"
#include "game/progression/level_manager.hpp"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void GoalDisplayText::Construct(LevelManager* levelManager) {
    _levelManager = levelManager;
    if (!_goalText) _goalText = GetComponent<engine::RichTextLabel>();
    Refresh();
}

// Donations show their piece after the backpack has announced its change, so the line
// follows the exhibit itself, once a frame.
void GoalDisplayText::Update() {
    Refresh();
}

std::string GoalDisplayText::GoalText(int shown, int pieces) const {
    if (pieces > 0 && shown >= pieces) return completedText;
    std::string text = goalFormat;
    ReplaceAll(text, "{0}", std::to_string(shown));
    ReplaceAll(text, "{1}", std::to_string(pieces));
    return text;
}

void GoalDisplayText::Refresh() {
    if (!_goalText || !_levelManager) return;
    const DonateZone* zone = _levelManager->donateZone.get();
    const MuseumItem* exhibit = zone ? zone->museumItem.get() : nullptr;
    // A scene without its level's exhibit has no goal to show.
    const std::string text =
        exhibit ? GoalText(exhibit->progress, static_cast<int>(exhibit->pieces.size())) : std::string();
    if (_goalText->text != text) _goalText->SetText(text);
}

TROWEL_COMPONENT(GoalDisplayText, "GoalDisplayText", TROWEL_FIELD(_goalText), TROWEL_FIELD(goalFormat),
                 TROWEL_FIELD(completedText))
