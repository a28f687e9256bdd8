/*
 * Loads, activates and unloads scenes. The static SceneManager functions forward to the current
 * engine's SceneManagerSystem, which defers requested work to the end of the frame; LoadNow
 * activates at once. Background loads queue in _loads and Tick advances the front one by a stage
 * per frame, so they finish in request order. All loads end in Activate, which builds the scene,
 * runs its installers, injects its components and abandons the scene if any of that fails.
 * _containers keeps each scene's DiContainer by scene handle until the scene is unloaded.
 */
#include "engine/content/scene_manager.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/content/content_error.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/object_path.hpp"
#include "engine/content/startup_hooks.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/inject/binding_check.hpp"
#include "engine/inject/installer.hpp"

namespace engine {
namespace {

// Gives background loads their once-a-frame step: end-of-frame actions queued while the
// end of frame runs would run in that same frame.
class SceneLoadDriver : public Component {
public:
    SceneManagerSystem* system = nullptr;
    void LateUpdate() override {
        // The lambda captures the system and not this component, so the queued step does not
        // depend on the driver still existing.
        SceneManagerSystem* s = system;
        gameObject().engine().AtEndOfFrame([s] { s->Tick(); });
    }
};

}  // namespace

SceneManagerSystem::SceneManagerSystem(Engine& engine) : _engine(engine) {}

SceneManagerSystem::~SceneManagerSystem() = default;

// Loaded on first use and kept, so later changes to the settings file are not picked up.
const BuildSettings& SceneManagerSystem::buildSettings() {
    if (!_build) _build = BuildSettings::Load(_engine.GetSubsystem<ContentStore>());
    return *_build;
}

// With three scenes in the build, indices 0 to 2 are accepted, and -1 or 3 throws.
const BuildSettings::Entry& SceneManagerSystem::EntryAt(int buildIndex) {
    const auto& scenes = buildSettings().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size()))
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex) +
                                " (the build has " + std::to_string(scenes.size()) + ")");
    return scenes[static_cast<size_t>(buildIndex)];
}

Scene& SceneManagerSystem::LoadNow(int buildIndex, LoadSceneMode mode) {
    return Activate(buildIndex, mode, nullptr);
}

void SceneManagerSystem::Request(int buildIndex, LoadSceneMode mode) {
    // Called just for its range check, so that a bad index throws at the caller and not later at
    // the end of the frame.
    EntryAt(buildIndex);
    _engine.AtEndOfFrame([this, buildIndex, mode] { Activate(buildIndex, mode, nullptr); });
}

std::shared_ptr<AsyncOperation> SceneManagerSystem::RequestAsync(int buildIndex, LoadSceneMode mode) {
    EntryAt(buildIndex);
    auto operation = std::make_shared<AsyncOperation>();
    _loads.push_back({operation, buildIndex, mode, 0, Json()});
    EnsureDriver();
    // Starts the load in the frame of the request; the driver supplies the steps of later frames.
    _engine.AtEndOfFrame([this] { Tick(); });
    return operation;
}

// The driver lives in the scene that is not destroyed on load, so that a Single load does not
// normally end it. If it has gone anyway, the Ref is empty and a new one is made.
void SceneManagerSystem::EnsureDriver() {
    if (_driver) return;
    GameObject& go = _engine.CreateGameObject("SceneLoader", &_engine.dontDestroyOnLoadScene());
    go.AddComponent<SceneLoadDriver>().system = this;
    _driver = Ref<GameObject>(go);
}

// Several Ticks can be queued for one frame, and the frame check lets only the first do work. A
// load requested during frame 10 reads its file at the end of frame 10 (progress 0.5), then
// reaches 0.9 at the end of frame 11 and activates in that same step if allowed. While
// allowSceneActivation is false it waits at 0.9, and so do the loads queued behind it.
void SceneManagerSystem::Tick() {
    if (_lastTick == _engine.frameCount()) return;
    _lastTick = _engine.frameCount();
    if (_loads.empty()) return;
    PendingLoad& load = _loads.front();
    switch (load.stage) {
        case 0:
            load.parsed = _engine.GetSubsystem<ContentStore>().ReadFile(EntryAt(load.buildIndex).path);
            load.operation->_progress = 0.5f;
            load.stage = 1;
            return;
        case 1:
            load.operation->_progress = 0.9f;
            load.stage = 2;
            [[fallthrough]];
        default:
            if (!load.operation->allowSceneActivation) return;
    }
    // Taken off the queue before activation, so a failing scene is not tried again on the next
    // Tick and scene code may request further loads. The load reference is invalid after the pop.
    PendingLoad done = std::move(load);
    _loads.pop_front();
    Activate(done.buildIndex, done.mode, &done.parsed);
    done.operation->_progress = 1.0f;
    done.operation->_done = true;
    done.operation->completed.Raise(*done.operation);
}

// Each BeginWakeBatch is matched by one EndWakeBatch: the one below on success, or the one in
// Abandon on failure.
Scene& SceneManagerSystem::Activate(int buildIndex, LoadSceneMode mode, const Json* parsed) {
    const BuildSettings::Entry entry = EntryAt(buildIndex);
    const std::string file = entry.path + ".json";
    ContentStore& store = _engine.GetSubsystem<ContentStore>();
    Scene& scene = _engine.CreateScene(entry.name, buildIndex);
    scene.SetPath(entry.path);
    _engine.BeginWakeBatch();
    try {
        store.BuildScene(entry.path, scene, parsed);
        // Done after the build, so content that cannot be built leaves the old scenes loaded. The
        // new scene becomes active before the others go.
        if (mode == LoadSceneMode::Single) {
            _engine.SetActiveScene(scene);
            for (Scene* other : _engine.loadedScenes())
                if (other != &scene) Unload(*other);
        }
        // Refused before any binding step creates a service and its files.
        const std::vector<Component*> components = ComponentsOf(scene);
        if (const auto faults = FindBindingFaults(components); !faults.empty()) throw faults.front();
        auto container = std::make_unique<DiContainer>();
        for (Component* c : components) {
            auto* installer = dynamic_cast<MonoInstaller*>(c);
            if (!installer) continue;
            try {
                installer->InstallBindings(*container);
            } catch (const InjectionError& e) {
                // Rethrown with the installer's own path, so the error names the object that holds
                // it.
                throw InjectionError(e.message(), ObjectPath(installer->gameObject()));
            }
        }
        // The components are gathered again, because installers may have added or removed some.
        container->InjectAll(ComponentsOf(scene));
        _containers[scene.handle()] = std::move(container);
    } catch (const InjectionError& e) {
        Abandon(scene);
        // Callers get the same error type as for bad content, with the scene's file added.
        throw ContentError(file, e.objectPath(), "", e.message());
    } catch (...) {
        Abandon(scene);
        throw;
    }
    // The batch stays open until injection is complete.
    _engine.EndWakeBatch();
    StartupHooks::RunAfterSceneLoad(_engine);
    return scene;
}

// Undoes a failed Activate. The scene is unloaded before the wake batch ends, so its components
// are gone by then.
void SceneManagerSystem::Abandon(Scene& scene) {
    _containers.erase(scene.handle());
    _engine.UnloadScene(scene);
    // The engine may fall back on a template store, which must never be active.
    if (_engine.activeScene().isInert()) _engine.SetActiveScene(_engine.CreateScene("Untitled"));
    _engine.EndWakeBatch();
}

void SceneManagerSystem::Unload(Scene& scene) {
    // The container goes first, because the handle has to be read while the scene still exists.
    _containers.erase(scene.handle());
    _engine.UnloadScene(scene);
}

// Refuses at once, with a logged error and a null result, if the scene is not loaded or is the
// last one; otherwise the work waits for the end of the frame.
std::shared_ptr<AsyncOperation> SceneManagerSystem::RequestUnload(Scene& scene) {
    const auto loaded = _engine.loadedScenes();
    if (std::find(loaded.begin(), loaded.end(), &scene) == loaded.end()) {
        Log::Error("Cannot unload scene \"" + scene.name() + "\": it is not a loaded scene");
        return nullptr;
    }
    if (loaded.size() == 1) {
        Log::Error("Cannot unload scene \"" + scene.name() + "\": it is the last loaded scene");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The handle is kept instead of the reference because the scene may be gone by then. In that
    // case the loop finds no match and the operation still completes.
    const int handle = scene.handle();
    _engine.AtEndOfFrame([this, operation, handle] {
        for (Scene* s : _engine.loadedScenes())
            if (s->handle() == handle) {
                // The active role passes to another scene before this one is unloaded; with
                // several left, the last in the list gets it.
                if (&_engine.activeScene() == s)
                    for (Scene* other : _engine.loadedScenes())
                        if (other != s) _engine.SetActiveScene(*other);
                Unload(*s);
                break;
            }
        operation->_progress = 1.0f;
        operation->_done = true;
        operation->completed.Raise(*operation);
    });
    return operation;
}

// Returns null for a scene that did not come through a successful Activate or has been unloaded.
DiContainer* SceneManagerSystem::ContainerOf(const Scene& scene) {
    auto it = _containers.find(scene.handle());
    return it == _containers.end() ? nullptr : it->second.get();
}

SceneManagerSystem& SceneManager::System() {
    return Engine::current().GetSubsystem<SceneManagerSystem>();
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    System().Request(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return System().RequestAsync(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    return System().RequestUnload(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) {
        Log::Error("Cannot unload the scene with build index " + std::to_string(buildIndex) +
                   ": it is not loaded");
        return nullptr;
    }
    return System().RequestUnload(*scene);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::current().activeScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    Engine& engine = Engine::current();
    const auto loaded = engine.loadedScenes();
    if (std::find(loaded.begin(), loaded.end(), &scene) == loaded.end()) return false;
    engine.SetActiveScene(scene);
    return true;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(System().buildSettings().scenes.size());
}

int SceneManager::sceneCount() {
    return static_cast<int>(Engine::current().loadedScenes().size());
}

// If the same build index is loaded more than once, the first in the engine's list is returned.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (Scene* s : Engine::current().loadedScenes())
        if (s->buildIndex() == buildIndex) return s;
    return nullptr;
}

}  // namespace engine
