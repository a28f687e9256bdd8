#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/rich_text_label.hpp"

class LevelManager;

// The level's goal in one line, for levels without a tutorial prompt: the format's {0} is the
// exhibit's pieces shown and {1} its piece count; once the exhibit is complete the line says
// where to go instead.
class GoalDisplayText : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string goalFormat = "Restore the exhibit: {0}/{1}";
    std::string completedText = "Take the key to the exit";

    void Construct(LevelManager* levelManager);
    void Update() override;

    // The line for an exhibit with `shown` of `pieces` pieces in place.
    std::string GoalText(int shown, int pieces) const;

private:
    void Refresh();

    engine::Ref<LevelManager> _levelManager;
    engine::Ref<engine::RichTextLabel> _goalText;
};
