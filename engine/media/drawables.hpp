#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class CameraBrain;
class ParticleEmitter;
class Renderer;
class UiElement;
class VideoPlayer;
class VirtualJoystick;

// Components of one kind that are active and enabled, in the order they became so.
template <class T>
class ComponentList {
public:
    void Add(T& component) { _items.push_back(Ref<T>(&component)); }
    void Remove(T& component) {
        _items.erase(std::remove_if(_items.begin(), _items.end(),
                                    [&](const Ref<T>& item) { return !item || item.get() == &component; }),
                     _items.end());
    }
    std::vector<T*> items() const {
        std::vector<T*> live;
        live.reserve(_items.size());
        for (const Ref<T>& item : _items)
            if (item) live.push_back(item.get());
        return live;
    }
    bool empty() const { return _items.empty(); }

private:
    std::vector<Ref<T>> _items;
};

// What a front end draws and feeds, kept by the components themselves as they are enabled, disabled
// and destroyed, so drawing a frame never searches the scenes.
class Drawables : public Subsystem {
public:
    explicit Drawables(Engine& engine) : _engine(engine) {}

    // The engine's list, or null when no engine runs (components made in isolation).
    static Drawables* Current();

    ComponentList<Renderer> renderers;
    ComponentList<ParticleEmitter> particleEmitters;
    ComponentList<VideoPlayer> videoPlayers;
    ComponentList<UiElement> uiElements;
    ComponentList<CameraBrain> cameraBrains;
    ComponentList<VirtualJoystick> joysticks;

    // The UI elements in hierarchy order (scenes in order, roots in order, depth-first,
    // components in object order), which is the order they are drawn in.
    std::vector<UiElement*> UiElementsInHierarchyOrder() const;
    // The first active video player that is playing, or null.
    VideoPlayer* PlayingVideo() const;

private:
    Engine& _engine;
};

}  // namespace engine
