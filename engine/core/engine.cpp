/*
 * Owns the scenes and drives the frame loop, and does the creating, waking, cloning and destroying
 * of objects in them. A new component passes through AttachComponent, which files it in the update
 * lists and wakes it at once or through the batch queue; Wake then puts it in line for Start. The
 * lists hold raw pointers while each component remembers its own slots, so removal nulls a slot
 * and CompactLists closes the gaps at the end of the frame. Destruction unlinks an object, runs
 * its hooks and frees it, unless it is held, in which case ReleaseDestroyed frees it later.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/hook_guard.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/flow/invoke_scheduler.hpp"
#include "engine/flow/routine_runner.hpp"
#include "engine/flow/tween_manager.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

bool AnyHeld(const std::vector<std::unique_ptr<GameObject>>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o->isHeld(); });
}

}  // namespace

Engine::Engine()
    : _routines(std::make_unique<RoutineRunner>()),
      _invokes(std::make_unique<InvokeScheduler>()),
      _tweens(std::make_unique<TweenManager>()),
      _physics(std::make_unique<PhysicsWorld>()) {
    // Thrown before any shared state is touched. The destructor does not run for a constructor
    // that throws, so the running engine keeps s_current, Time and Input.
    if (s_current) throw std::logic_error("only one Engine may run at a time");
    s_current = this;
    Time::Reset();
    Input::Reset();
    // First in the list, so the destructor, which unloads from the back, reaches it last.
    _scenes.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1));
    _persistentScene = _scenes.back().get();
    _activeScene = &CreateScene("Untitled");
    Application::SetPlaying(true);
}

Engine::~Engine() {
    // Must precede the unloading: otherwise UnloadScene would replace each lost active scene with
    // a new "Untitled" one and the loop below would not end.
    _quitting = true;
    Application::SetPlaying(false);
    // Scenes go first, newest first, so that their OnDestroy still sees the subsystems.
    while (!_scenes.empty()) {
        UnloadScene(*_scenes.back());
    }
    _destroyQueue.clear();
    _wakeQueue.clear();
    // Parked objects are freed while the subsystems still exist.
    ReleaseDestroyed();
    while (!_subsystems.empty()) _subsystems.pop_back();
    // Cleared last, so that a subsystem's destructor can still call Engine::current().
    s_current = nullptr;
}

Engine& Engine::current() {
    if (!s_current) throw std::logic_error("no Engine is running");
    return *s_current;
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // Each scene sits behind its own pointer, so references to scenes stay valid when the vector
    // grows.
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    return *_scenes.back();
}

void Engine::UnloadScene(Scene& scene) {
    if (scene._unloading) return;  // asked again from an OnDestroy of the unload itself
    // From here CreateGameObject refuses this scene, so no hook can refill it while the loops
    // below empty it.
    scene._unloading = true;
    // Asked before the loops, which leave no objects to ask.
    const bool held = AnyHeld(scene._objects);
    // Roots last-to-first; each takes its subtree and leaves the roots before its hooks run.
    while (!scene._roots.empty()) DestroyObjectNow(scene._roots.back()->gameObject());
    while (!scene._objects.empty()) DestroyObjectNow(*scene._objects.back());
    scene._loaded = false;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    // Moved out before the erase, so the scene lives until this function returns, or until
    // ReleaseDestroyed if it is parked.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    // Objects whose hooks are running further up still point at their scene.
    if (held) _releasedScenes.push_back(std::move(owned));
    if (_activeScene == &scene) {
        // There is no break, so the last match wins: with A, B and C loaded and C unloaded while
        // active, B takes over. A new scene is made when none is left, because CreateGameObject
        // dereferences _activeScene.
        _activeScene = nullptr;
        for (auto& s : _scenes)
            if (s.get() != _persistentScene && !s->isInert()) _activeScene = s.get();
        if (!_activeScene && !_quitting) _activeScene = &CreateScene("Untitled");
    }
    if (_persistentScene == &scene) _persistentScene = nullptr;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> scenes;
    for (auto& s : _scenes)
        if (s.get() != _persistentScene && !s->isInert()) scenes.push_back(s.get());
    return scenes;
}

GameObject& Engine::CreateGameObject(std::string name, Scene* scene) {
    Scene& target = scene ? *scene : *_activeScene;
    if (target._unloading)
        throw std::logic_error("cannot create " + name + " in scene \"" + target.name() +
                               "\" while it unloads");
    // The object always starts as a root of its scene; CloneTree takes it off that list again when
    // it has a parent.
    GameObject& object = target.Adopt(std::make_unique<GameObject>(*this, target, std::move(name)));
    target.AddRoot(object.transform());
    return object;
}

void Engine::AttachComponent(Component& component, bool wantsUpdate, bool wantsLateUpdate) {
    component._objectActive = component.gameObject().activeInHierarchy();
    component._wantsUpdate = wantsUpdate;
    component._wantsLateUpdate = wantsLateUpdate;
    GameObject& object = component.gameObject();
    // Inert scenes only record the flags: their components enter no list and never wake.
    if (object.scene().isInert()) return;
    if (wantsUpdate) {
        // The slot is noted before the push: with three entries the new component gets index 3. It
        // is listed even while disabled or inactive, since RunUpdates checks that each frame.
        component._updateIndex = static_cast<int>(_updates.size());
        _updates.push_back(&component);
    }
    if (wantsLateUpdate) {
        component._lateUpdateIndex = static_cast<int>(_lateUpdates.size());
        _lateUpdates.push_back(&component);
    }
    // Queued whether or not the object is active, because that may change before the batch closes;
    // Wake checks again then.
    if (_wakeBatchDepth > 0) {
        _wakeQueue.emplace_back(component);
        return;
    }
    if (object.activeInHierarchy()) Wake(component);
}

// Takes a component through Awake and OnEnable as far as its state allows. It may be called
// repeatedly: _awoken limits Awake to one run, and _enabledNotified limits OnEnable to one run
// until an OnDisable clears it.
void Engine::Wake(Component& component) {
    if (component._destroyed || component.gameObject().scene().isInert()) return;
    if (!component.gameObject().activeInHierarchy()) return;
    // Activation inside a batch (a loader setting "active") must not wake before injection.
    if (_wakeBatchDepth > 0) {
        _wakeQueue.emplace_back(component);
        return;
    }
    if (!component._awoken) {
        // Set before the hook, so that an Awake which switches its own object off and on does not
        // run a second time.
        component._awoken = true;
        CallHook("Awake", component, [&] { component.Awake(); });
        // Awake may have destroyed the component or deactivated its object. In the second case a
        // later activation comes back here and goes straight to OnEnable.
        if (component._destroyed || !component.gameObject().activeInHierarchy()) return;
    }
    if (component._enabled && !component._enabledNotified) {
        component._enabledNotified = true;
        // Queued before the hook runs, so components that OnEnable wakes in turn get their Start
        // after this one.
        QueueStart(component);
        CallHook("OnEnable", component, [&] { component.OnEnable(); });
    }
}

void Engine::QueueStart(Component& component) {
    // An index of 0 or more means already in line, so disabling and enabling again before
    // RunStarts keeps the original place.
    if (component._started || component._startIndex >= 0) return;
    component._startIndex = static_cast<int>(_starts.size());
    _starts.push_back(&component);
}

void Engine::BeginWakeBatch() {
    ++_wakeBatchDepth;
}

void Engine::EndWakeBatch() {
    // Only the outermost close goes on: depth 2 drops to 1 and returns, depth 1 drops to 0 and
    // wakes the queue. A close without an open batch does nothing.
    if (_wakeBatchDepth == 0 || --_wakeBatchDepth > 0) return;
    // Wakes may create more objects; those wake at once since the batch is closed.
    std::vector<Ref<Component>> queue;
    // Swapped out, so that a hook opening a batch of its own fills a fresh queue and not the one
    // being walked. The refs give null for components destroyed by an earlier wake.
    queue.swap(_wakeQueue);
    for (auto& ref : queue)
        if (Component* c = ref.get()) Wake(*c);
}

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    // Raised before any hook runs, so the hooks of the first frame see a frameCount() of 1.
    ++_frame;
    Input::BeginFrame();
    RunStarts();
    RunUpdates();
    _routines->Tick();
    _invokes->Tick();
    _tweens->Tick();
    _physics->DetectTriggers();
    RunLateUpdates();
    EndOfFrame();
}

void Engine::RunStarts() {
    // Only enabled components are queued; one disabled since leaves the queue until it is
    // enabled again. Components added by a Start wait for the next frame.
    const size_t count = _starts.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _starts[i];
        if (!c) continue;
        // Slot and index are cleared together: ForgetComponent then leaves this slot alone, and
        // QueueStart can line up a component that is skipped below.
        _starts[i] = nullptr;
        c->_startIndex = -1;
        _listsDirty = true;
        if (c->_started || !c->_awoken || !c->isActiveAndEnabled()) continue;
        // Set before the hook, so Start is not queued again whatever the hook does.
        c->_started = true;
        CallHook("Start", *c, [c] { c->Start(); });
    }
}

void Engine::RunUpdates() {
    // The count is fixed up front and the walk goes by index, because an Update may append
    // components and reallocate the vector. Those past the count wait for the next frame.
    const size_t count = _updates.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _updates[i];
        // Null marks a component destroyed since the last compaction. One enabled after RunStarts
        // has not started yet, so its first Update comes next frame.
        if (c && c->_started && c->_enabled && c->_objectActive) CallHook("Update", *c, [c] { c->Update(); });
    }
}

void Engine::RunLateUpdates() {
    const size_t count = _lateUpdates.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _lateUpdates[i];
        if (c && c->_started && c->_enabled && c->_objectActive)
            CallHook("LateUpdate", *c, [c] { c->LateUpdate(); });
    }
}

void Engine::Destroy(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // A second request in the same frame is dropped, so the queue holds an object once.
        if (go->_pendingDestroy) return;
        go->_pendingDestroy = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->_pendingDestroy) return;
        c->_pendingDestroy = true;
    }
    _destroyQueue.emplace_back(object);
}

void Engine::DestroyImmediate(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    }
}

// By index: a hook may add components (appended) while the list is walked.
void Engine::NotifyDisabled(GameObject& object) {
    // Keeps the object's memory alive if one of the hooks destroys it.
    GameObject::Hold walking(object);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (!c._enabledNotified) continue;
        // Cleared before the hook, so a nested walk over the same object does not send OnDisable
        // twice.
        c._enabledNotified = false;
        CallHook("OnDisable", object, [&c] { c.OnDisable(); });
    }
    for (int i = 0; i < object.ChildCount(); ++i) NotifyDisabled(object.ChildObject(i));
}

void Engine::DestroyObjectNow(GameObject& object) {
    if (object._destroyed) return;
    // Set first, so a hook that destroys this object again returns at once and AddComponent
    // refuses new components.
    object._destroyed = true;
    // Unlinked first, so that whatever its hooks do, no root or child list points at it. The
    // link up stays for the hooks (world position, the path in a failure) with the parent held.
    Transform& t = object.transform();
    Transform* parent = t._parent;
    if (parent) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    } else {
        object.scene().RemoveRoot(t);
    }
    {
        std::optional<GameObject::Hold> holdParent;
        if (parent) holdParent.emplace(parent->gameObject());
        GameObject::Hold walking(object);
        // Covers the whole subtree, so every OnDisable below this object comes before its first
        // OnDestroy. The nested calls for the children then find their flags already cleared.
        NotifyDisabled(object);
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            c._destroyed = true;
            // OnDestroy pairs with Awake: a component whose object was never active gets neither.
            if (c._awoken) CallHook("OnDestroy", object, [&c] { c.OnDestroy(); });
        }
        // Children go with their parent, last first; each unlinks itself, and none can join now.
        while (t.childCount() > 0) DestroyObjectNow(t._children.back()->gameObject());
    }
    t._parent = nullptr;
    // The list slots must be nulled before the memory can go, since a Run loop further up may
    // still reach them.
    for (auto& c : object._components) ForgetComponent(*c);
    std::unique_ptr<GameObject> owned = object.scene().Release(object);
    if (!owned->isHeld()) return;
    // Destroyed from inside one of its own hooks, or while the engine walks it: gone for every
    // handle now, its memory freed at the end of the frame.
    owned->MarkGone();
    _releasedObjects.push_back(std::move(owned));
}

void Engine::DestroyComponentNow(Component& component) {
    if (component._destroyed) return;
    // Refused because GameObject keeps a raw pointer to its transform and the parent and child
    // links run through it.
    if (dynamic_cast<Transform*>(&component)) {
        Log::Warning("Destroying the transform component is not allowed; destroy the object instead.");
        return;
    }
    component._destroyed = true;
    GameObject& object = component.gameObject();
    if (component._enabledNotified) {
        component._enabledNotified = false;
        CallHook("OnDisable", object, [&] { component.OnDisable(); });
    }
    if (component._awoken) CallHook("OnDestroy", object, [&] { component.OnDestroy(); });
    ForgetComponent(component);
    auto& list = object._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    // Without a hold the component is freed on return. With one, its own hook may still be
    // running, so it is parked.
    if (!object.isHeld()) return;
    owned->MarkDestroyed();
    _releasedComponents.push_back(std::move(owned));
}

// Nulls slots and does not erase them, because a Run loop may be walking the list and the other
// components' indices must stay right. Forgetting B in [A, B, C] leaves [A, null, C], with C still
// at 2.
void Engine::ForgetComponent(Component& component) {
    if (component._updateIndex >= 0) _updates[static_cast<size_t>(component._updateIndex)] = nullptr;
    if (component._lateUpdateIndex >= 0)
        _lateUpdates[static_cast<size_t>(component._lateUpdateIndex)] = nullptr;
    if (component._startIndex >= 0) _starts[static_cast<size_t>(component._startIndex)] = nullptr;
    component._updateIndex = component._lateUpdateIndex = component._startIndex = -1;
    _listsDirty = true;
}

void Engine::EndOfFrame() {
    // Destruction requested while destroying waits for the next pass of this loop.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<Object>> queue;
        // Swapped out, so that a Destroy called from a hook appends to a new queue. A ref is null
        // here if its object already went, for example with its parent.
        queue.swap(_destroyQueue);
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyImmediate(*o);
    }
    ReleaseDestroyed();
    // Actions queued by an action still run this frame, so an action must not requeue itself
    // endlessly. Objects they pass to Destroy wait for the end of the next frame.
    while (!_endOfFrame.empty()) {
        std::vector<std::function<void()>> actions;
        actions.swap(_endOfFrame);
        for (auto& action : actions) action();
    }
    if (_listsDirty) CompactLists();
}

// Only called between frames, where no hook runs and nothing is held.
void Engine::ReleaseDestroyed() {
    // Scenes go last, because the parked objects point at theirs.
    _releasedComponents.clear();
    _releasedObjects.clear();
    _releasedScenes.clear();
}

void Engine::CompactLists() {
    _listsDirty = false;
    // Shifts the live entries forward in order and rewrites their stored indices: [A, null, C]
    // becomes [A, C] and C's index goes from 2 to 1. Writing in place loses nothing, as kept never
    // passes the read position.
    auto compact = [](std::vector<Component*>& list, int Component::*index) {
        size_t kept = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*index = static_cast<int>(kept);
            list[kept++] = c;
        }
        list.resize(kept);
    };
    compact(_updates, &Component::_updateIndex);
    compact(_lateUpdates, &Component::_lateUpdateIndex);
    compact(_starts, &Component::_startIndex);
}

void Engine::AtEndOfFrame(std::function<void()> action) {
    _endOfFrame.push_back(std::move(action));
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole hierarchy moves, whichever of its objects was passed.
    GameObject& root = object.transform().root().gameObject();
    if (&root.scene() == _persistentScene) return;
    // Done before the move, while root.scene() is still the old scene.
    root.scene().RemoveRoot(root.transform());
    MoveToScene(root, *_persistentScene);
    _persistentScene->AddRoot(root.transform());
}

// Transfers ownership of the object and its subtree but leaves the root lists to the caller.
// Addresses and parent links do not change.
void Engine::MoveToScene(GameObject& object, Scene& scene) {
    if (&object.scene() == &scene) return;
    std::unique_ptr<GameObject> owned = object.scene().Release(object);
    scene.Adopt(std::move(owned));
    for (int i = 0; i < object.ChildCount(); ++i) MoveToScene(object.ChildObject(i), scene);
}

void Engine::CollectSceneObjects(std::vector<GameObject*>& out, bool includeInactive) const {
    for (auto& scene : _scenes) {
        // Only inert scenes are skipped; unlike loadedScenes, this does not filter out the
        // persistent scene.
        if (scene->isInert()) continue;
        for (Transform* root : scene->_roots)
            root->gameObject().ForEachInHierarchy([&](GameObject& go) { out.push_back(&go); },
                                                  includeInactive);
    }
}

// Works in two passes. CloneTree builds every object and component and fills the map from
// originals to clones; only then does each type's copy run, so a reference to a sibling cloned
// later can still be resolved.
GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : *_activeScene;
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Holds back Awake and OnEnable until the components have their copied state.
    BeginWakeBatch();
    GameObject* clone = nullptr;
    try {
        clone = &CloneTree(original, parent, scene, map, pairs);
        clone->SetName(original.name() + "(Clone)");
        for (auto& [source, target] : pairs) {
            const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*source));
            if (type && type->copy) type->copy(*target, *source, map);
        }
    } catch (...) {
        // Keeps the depth balanced on failure; a batch left open would queue all later wakes
        // without running them.
        EndWakeBatch();
        throw;
    }
    EndWakeBatch();
    return *clone;
}

GameObject& Engine::CloneTree(const GameObject& original, Transform* parent, Scene& scene, CloneMap& map,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& clone = CreateGameObject(original.name(), &scene);
    clone._tag = original._tag;
    clone._activeSelf = original._activeSelf;
    const Transform& from = original.transform();
    Transform& to = clone.transform();
    to._localPosition = from._localPosition;
    to._localRotation = from._localRotation;
    to._localScale = from._localScale;
    if (parent) {
        scene.RemoveRoot(to);
        to._parent = parent;
        parent->_children.push_back(&to);
    }
    // Worked out before the components are added, because AttachComponent reads it. The transform
    // already exists from the constructor, so its cached flag is set by hand.
    clone._activeInHierarchy = clone._activeSelf && (!parent || parent->gameObject().activeInHierarchy());
    to._objectActive = clone._activeInHierarchy;
    map[&original] = &clone;
    map[&from] = &to;
    for (const auto& component : original._components) {
        if (component.get() == &from || component->_destroyed) continue;
        const Component& part = *component;
        const std::type_info& componentType = typeid(part);
        const ComponentType* type = ComponentRegistry::Instance().Find(componentType);
        if (!type)
            throw std::logic_error("cannot clone component of unregistered type " +
                                   std::string(componentType.name()) + " on " + original.name());
        Component& made = type->add(clone);
        // Written while the batch is open, so Wake sees the final value and the clone of a
        // disabled component gets no OnEnable.
        made._enabled = component->_enabled;
        map[component.get()] = &made;
        pairs.emplace_back(component.get(), &made);
    }
    for (Transform* child : from._children) CloneTree(child->gameObject(), &to, scene, map, pairs);
    return clone;
}

void Destroy(Object& object) {
    Engine::current().Destroy(object);
}
void Destroy(Object* object) {
    // Null is ignored before the engine is looked up, so it does not throw even when no engine
    // runs.
    if (object) Engine::current().Destroy(*object);
}
void DestroyImmediate(Object& object) {
    Engine::current().DestroyImmediate(object);
}
void DestroyImmediate(Object* object) {
    if (object) Engine::current().DestroyImmediate(*object);
}
void DontDestroyOnLoad(GameObject& object) {
    Engine::current().DontDestroyOnLoad(object);
}
GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return Engine::current().Instantiate(original, parent);
}

}  // namespace engine
