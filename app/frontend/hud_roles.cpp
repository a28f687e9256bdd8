/*
 * Tells whether a UI element lies inside the tutorial's canvas or the upgrade panel by climbing
 * its transform parents. Refresh holds references to the two models, and both queries read them,
 * answering false while a model or its root object is absent.
 */
#include "app/frontend/hud_roles.hpp"

#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/ui_element.hpp"
#include "game/guidance/tutorial_controller.hpp"
#include "game/ui/ui_manager.hpp"

namespace app::frontend {
namespace {

// The walk starts at the element itself, so an element sitting on the root object counts as under
// it.
bool Under(const engine::UiElement& element, const engine::GameObject* root) {
    if (!root) return false;
    for (const engine::Transform* t = &element.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

void HudRoles::Refresh() {
    if (!engine::Engine::HasCurrent()) return;
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    // Every search walks the whole scene: a scene without the models is asked again only
    // now and then.
    constexpr int kLooksBetweenSearches = 120;
    // A model that the last search found and whose reference now reads empty forces a search at
    // once, without waiting for the counter.
    const bool gone = (_foundTutorial && !_tutorial) || (_foundPanels && !_panels);
    // The count only rises while a model is missing, because && stops before the increment. The
    // 121st such call searches again.
    const bool missing = (!_tutorial || !_panels) && ++_looksSinceFound > kLooksBetweenSearches;
    if (scene == _scene && !gone && !missing) return;
    _scene = scene;
    _looksSinceFound = 0;
    engine::Engine& e = engine::Engine::current();
    _tutorial = {};
    _panels = {};
    if (TutorialController* tutorial = e.FindObjectOfType<TutorialController>()) _tutorial = *tutorial;
    if (UIManager* panels = e.FindObjectOfType<UIManager>()) _panels = *panels;
    // Recorded per search, so a model that was not there does not pass for one that is gone, which
    // would search on every call.
    _foundTutorial = static_cast<bool>(_tutorial);
    _foundPanels = static_cast<bool>(_panels);
}

bool HudRoles::InPrompt(const engine::UiElement& element) const {
    const TutorialController* tutorial = _tutorial.get();
    return tutorial && Under(element, tutorial->tutorialCanvas.get());
}

bool HudRoles::InPanel(const engine::UiElement& element) const {
    const UIManager* panels = _panels.get();
    return panels && Under(element, panels->upgradeUI.get());
}

}  // namespace app::frontend
