#include "engine/media/drawables.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/video_player.hpp"
#include "engine/ui/ui_element.hpp"

namespace engine {

Drawables* Drawables::Current() {
    return Engine::HasCurrent() ? &Engine::current().GetSubsystem<Drawables>() : nullptr;
}

std::vector<UiElement*> Drawables::UiElementsInHierarchyOrder() const {
    // The persistent scene comes first, then the loaded ones in load order.
    const std::vector<Scene*> scenes = _engine.loadedScenes();
    auto sceneRank = [&](const Scene& scene) {
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == &scene) return static_cast<int>(i) + 1;
        return 0;
    };
    // A path of sibling indices from the scene down; -1 then the component's place on its
    // object sorts an object's own components before its children.
    std::vector<std::pair<std::vector<int>, UiElement*>> keyed;
    for (UiElement* element : uiElements.items()) {
        std::vector<int> path;
        const auto& components = element->gameObject().components();
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].get() == element) path.push_back(static_cast<int>(i));
        path.push_back(-1);
        for (const Transform* t = &element->transform(); t; t = t->parent())
            path.push_back(t->GetSiblingIndex());
        path.push_back(sceneRank(element->gameObject().scene()));
        std::reverse(path.begin(), path.end());
        keyed.emplace_back(std::move(path), element);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UiElement*> ordered;
    ordered.reserve(keyed.size());
    for (auto& [path, element] : keyed) ordered.push_back(element);
    return ordered;
}

VideoPlayer* Drawables::PlayingVideo() const {
    for (VideoPlayer* v : videoPlayers.items())
        if (v->isActiveAndEnabled() && v->isPlaying()) return v;
    return nullptr;
}

}  // namespace engine
