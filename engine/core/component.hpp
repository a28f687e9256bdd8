#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Collider;
struct DataFault;
class Engine;
class GameObject;
class Routine;
class Transform;

// A piece of behaviour or data attached to a GameObject, which owns it.
//
// Lifecycle hooks are public so the engine can tell at compile time which ones a type
// overrides; only overriding types join the per-frame lists.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Delayed calls by name, on game time; they end with the component.
    void Invoke(const std::string& name, float delay, std::function<void()> call);
    // First call after `delay`, then every `rate` seconds.
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Runs a routine bound to this component; it ends when the component or its object does.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // The game's own rules for this component's scene data, checked by the content check.
    virtual void CheckData(std::vector<DataFault>& /*faults*/) const {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    bool _enabledNotified = false;  // OnEnable ran and OnDisable has not
    bool _objectActive = false;     // mirrors the object's activeInHierarchy for the frame loop
    bool _wantsUpdate = false;
    bool _wantsLateUpdate = false;
    int _updateIndex = -1;
    int _lateUpdateIndex = -1;
    int _startIndex = -1;
};

namespace detail {
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

}  // namespace engine

#include "engine/core/game_object.hpp"
