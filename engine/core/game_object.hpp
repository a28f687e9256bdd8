#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Component;
class Engine;
class Scene;
class Transform;

// A named, tagged node of a scene. Owns its Transform (always its first component) and its
// other components; its Scene owns it.
class GameObject : public Object {
public:
    // Creates an empty object at the root of the current engine's active scene.
    static GameObject& Create(std::string name);

    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    Engine& engine() const { return *_engine; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds an already-built component (the content loader's path); returns it.
    Component& AddComponent(std::unique_ptr<Component> component, bool wantsUpdate = true,
                            bool wantsLateUpdate = true);

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Calls `visit` on this object and every descendant, depth-first in child order.
    template <class F>
    void ForEachInHierarchy(F&& visit, bool includeInactive = true);

    // Held while one of the object's hooks runs or the engine walks it: destroying the object
    // (or a component of it) from inside still happens at once, but its memory stays until the
    // end of the frame, so the running hook and the walk keep valid objects.
    class Hold {
    public:
        explicit Hold(GameObject& object) : _object(object) { ++object._holds; }
        ~Hold() { --_object._holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        GameObject& _object;
    };
    bool isHeld() const { return _holds > 0; }
    bool isBeingDestroyed() const { return _destroyed; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    // Brings activeInHierarchy up to date for this subtree after a change of activeSelf or
    // parent, running OnEnable/OnDisable (and a first Awake) where it changed.
    void RefreshActiveInHierarchy();
    // Every handle to the object and its components reads it as destroyed.
    void MarkGone();

    // Hierarchy access for the lookup templates, which must not need Transform complete.
    int ChildCount() const;
    GameObject& ChildObject(int index) const;
    GameObject* ParentObject() const;

    Engine* _engine;
    Scene* _scene;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    int _sceneSlot = -1;
    int _holds = 0;
};

}  // namespace engine

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::move(component), detail::OverridesUpdate<T>(), detail::OverridesLateUpdate<T>());
    return added;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) found.push_back(t);
    return found;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& visit, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return;
    visit(*this);
    for (int i = 0; i < ChildCount(); ++i) ChildObject(i).ForEachInHierarchy(visit, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < ChildCount(); ++i)
        if (T* found = ChildObject(i).GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) found.push_back(t);
        },
        includeInactive);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->_activeInHierarchy) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/transform.hpp"
