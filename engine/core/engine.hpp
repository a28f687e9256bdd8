#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class InvokeScheduler;
class PhysicsWorld;
class RoutineRunner;
class TweenManager;

// Long-lived services that other engine modules hang on the Engine (scene manager,
// resources, camera brain). Destroyed after the scenes, newest first.
class Subsystem {
public:
    virtual ~Subsystem() = default;
};

// The frame loop and the owner of every scene. One runs per process at a time; tests make
// their own. Step(dt) runs one frame in this order:
//   1. input (keys injected since the last frame become this frame's key-downs)
//   2. Start of components that have not started (before their first Update), in the order
//      they were enabled
//   3. Update
//   4. routines, then invokes
//   5. tweens
//   6. trigger detection (OnTriggerEnter / OnTriggerExit)
//   7. LateUpdate
//   8. end of frame: deferred destruction, then end-of-frame actions (scene requests)
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool HasCurrent() { return s_current != nullptr; }

    void Step(float dt);

    Scene& activeScene() const { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    Scene& CreateScene(std::string name, int buildIndex = -1);
    // Destroys every object of the scene at once and forgets it.
    void UnloadScene(Scene& scene);
    Scene& dontDestroyOnLoadScene() const { return *_persistentScene; }
    // Loaded scenes in load order, the persistent one excluded.
    std::vector<Scene*> loadedScenes() const;

    GameObject& CreateGameObject(std::string name, Scene* scene = nullptr);
    // Destroys at the end of the frame; the object stays in the hierarchy until then.
    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(GameObject& object);

    // Clones `original` with its subtree and components' state; references into the
    // subtree point at the clones. Wakes the clones once the whole tree exists.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    // Queued for the end of the current frame (after destruction).
    void AtEndOfFrame(std::function<void()> action);

    // Wakes (Awake, OnEnable) are held while a batch is open and run in creation order when
    // the outermost batch closes; scene loading injects dependencies in between.
    void BeginWakeBatch();
    void EndWakeBatch();

    // Every component of type T on objects of loaded scenes, in hierarchy order: scenes in
    // load order, roots in order, depth-first, components in object order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

    RoutineRunner& routines() { return *_routines; }
    InvokeScheduler& invokes() { return *_invokes; }
    TweenManager& tweens() { return *_tweens; }
    PhysicsWorld& physics() { return *_physics; }

    // A subsystem made on first use and kept for the engine's life.
    template <class T>
    T& GetSubsystem();

    int frameCount() const { return _frame; }
    bool isQuitting() const { return _quitting; }

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    void MoveToScene(GameObject& object, Scene& scene);
    GameObject& CloneTree(const GameObject& original, Transform* parent, Scene& scene, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    void AttachComponent(Component& component, bool wantsUpdate, bool wantsLateUpdate);
    void Wake(Component& component);
    // Puts a component that was just enabled in line for its Start, if it has not started.
    void QueueStart(Component& component);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void EndOfFrame();
    void ReleaseDestroyed();
    void CompactLists();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ForgetComponent(Component& component);
    void NotifyDisabled(GameObject& object);
    void CollectSceneObjects(std::vector<GameObject*>& out, bool includeInactive) const;
    // Every live component of the scenes in hierarchy order until `visit` returns true.
    template <class Visit>
    void VisitSceneComponents(bool includeInactive, Visit&& visit) const;

    static inline Engine* s_current = nullptr;

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;

    std::vector<Component*> _updates;
    std::vector<Component*> _lateUpdates;
    std::vector<Component*> _starts;
    bool _listsDirty = false;

    int _wakeBatchDepth = 0;
    std::vector<Ref<Component>> _wakeQueue;

    std::vector<Ref<Object>> _destroyQueue;
    // Destroyed while held (by their own running hook or an engine walk); freed at a safe point.
    std::vector<std::unique_ptr<Component>> _releasedComponents;
    std::vector<std::unique_ptr<GameObject>> _releasedObjects;
    std::vector<std::unique_ptr<Scene>> _releasedScenes;
    std::vector<std::function<void()>> _endOfFrame;

    std::unique_ptr<RoutineRunner> _routines;
    std::unique_ptr<InvokeScheduler> _invokes;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<PhysicsWorld> _physics;

    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> _subsystems;

    int _frame = 0;
    bool _quitting = false;
};

// The engines' free functions, acting on the current engine.
void Destroy(Object& object);
void Destroy(Object* object);
void DestroyImmediate(Object& object);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& object);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::current().FindObjectOfType<T>(includeInactive);
}

template <class Visit>
void Engine::VisitSceneComponents(bool includeInactive, Visit&& visit) const {
    std::vector<GameObject*> objects;
    CollectSceneObjects(objects, includeInactive);
    for (GameObject* go : objects)
        for (const auto& c : go->components())
            if (c->IsAlive() && visit(*c)) return;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    VisitSceneComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
        return false;
    });
    return found;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    // The first FindObjectsOfType would list, without casting every later component.
    T* found = nullptr;
    VisitSceneComponents(includeInactive,
                         [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
    return found;
}

template <class T>
T& Engine::GetSubsystem() {
    for (auto& [type, subsystem] : _subsystems)
        if (type == typeid(T)) return static_cast<T&>(*subsystem);
    auto made = std::make_unique<T>(*this);
    T& result = *made;
    _subsystems.emplace_back(typeid(T), std::move(made));
    return result;
}

}  // namespace engine
