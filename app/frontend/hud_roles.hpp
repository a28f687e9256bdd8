#pragma once

#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class UiElement;
}  // namespace engine
class TutorialController;
class UIManager;

namespace app::frontend {

// Which of the scene's UI the HUD lays out around the rest: the tutorial's prompt and the
// upgrade panel, as the game's models name them.
class HudRoles {
public:
    // Finds the models again after a scene change, and now and then while a scene lacks them.
    void Refresh();

    bool InPrompt(const engine::UiElement& element) const;
    bool InPanel(const engine::UiElement& element) const;

private:
    int _scene = -1;
    int _looksSinceFound = 0;
    engine::Ref<TutorialController> _tutorial;
    engine::Ref<UIManager> _panels;
    bool _foundTutorial = false;  // a model that was found and is gone means a new scene
    bool _foundPanels = false;
};

}  // namespace app::frontend
