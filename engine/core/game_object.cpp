/*
 * Builds game objects around their transform, takes in components and carries changes of the
 * active state down the hierarchy. The object owns its components, while the engine decides when
 * they wake and lists them for updates. SetActive changes the object's own flag, and
 * RefreshActiveInHierarchy turns it into the effective one and sends the hooks.
 */
#include "engine/core/game_object.hpp"

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/hook_guard.hpp"

namespace engine {

GameObject& GameObject::Create(std::string name) {
    return Engine::current().CreateGameObject(std::move(name));
}

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : Object(std::move(name)), _engine(&engine), _scene(&scene) {
    // Added without AttachComponent, so the transform enters no update list and is not woken here.
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    MarkGone();
}

// Also called by DestroyObjectNow on a held object, to end its handles before its memory goes.
void GameObject::MarkGone() {
    MarkDestroyed();
    for (auto& c : _components) c->MarkDestroyed();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, bool wantsUpdate,
                                    bool wantsLateUpdate) {
    if (_destroyed)
        throw std::logic_error("cannot add a component to " + name() + " while it is being destroyed");
    Component& added = *component;
    added._gameObject = this;
    // Stored before attaching, because attaching may run Awake, which can then find the component
    // on its object.
    _components.push_back(std::move(component));
    _engine->AttachComponent(added, wantsUpdate, wantsLateUpdate);
    return added;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Hold walking(*this);
    const GameObject* parent = ParentObject();
    // An object switched on under an inactive parent stays inactive. Parents are settled before
    // their children read this flag.
    const bool now = _activeSelf && (!parent || parent->_activeInHierarchy);
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        for (auto& c : _components) c->_objectActive = now;
        if (_scene->isInert() || _destroyed) {
            // Template stores never run behaviour.
        } else if (now) {
            // By index, since an Awake or OnEnable may add components.
            for (size_t i = 0; i < _components.size(); ++i) _engine->Wake(*_components[i]);
        } else {
            for (size_t i = 0; i < _components.size(); ++i) {
                Component& c = *_components[i];
                if (!c._enabledNotified) continue;
                c._enabledNotified = false;
                CallHook("OnDisable", *this, [&c] { c.OnDisable(); });
            }
        }
    }
    for (int i = 0; i < ChildCount(); ++i) ChildObject(i).RefreshActiveInHierarchy();
}

int GameObject::ChildCount() const {
    return _transform->childCount();
}
GameObject& GameObject::ChildObject(int index) const {
    return _transform->GetChild(index).gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* parent = _transform->parent();
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace engine
