#pragma once

#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/async_operation.hpp"
#include "engine/content/build_settings.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/inject/di_container.hpp"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Loads the build's scenes. A loaded scene runs, in order: its objects are built (wakes
// held), Single mode unloads the other scenes (the persistent scene stays), every
// installer's binding step runs, every component is injected, then Awake/OnEnable; Start
// comes before the first Update of the next frame.
class SceneManagerSystem : public Subsystem {
public:
    explicit SceneManagerSystem(Engine& engine);
    ~SceneManagerSystem() override;

    const BuildSettings& buildSettings();

    // Loads at once; for the runner's first scene and for tools. Game code uses LoadScene.
    Scene& LoadNow(int buildIndex, LoadSceneMode mode);
    // Takes effect at the end of the current frame.
    void Request(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestAsync(int buildIndex, LoadSceneMode mode);
    // Null (with an error logged) for the last loaded scene or one that is not loaded.
    std::shared_ptr<AsyncOperation> RequestUnload(Scene& scene);

    // The injection container of a scene this manager loaded.
    DiContainer* ContainerOf(const Scene& scene);

    // Advances background loads once per frame, at its end.
    void Tick();

private:
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> operation;
        int buildIndex;
        LoadSceneMode mode;
        int stage = 0;
        Json parsed;
    };

    const BuildSettings::Entry& EntryAt(int buildIndex);
    Scene& Activate(int buildIndex, LoadSceneMode mode, const Json* parsed);
    void Unload(Scene& scene);
    void Abandon(Scene& scene);
    void EnsureDriver();

    Engine& _engine;
    std::optional<BuildSettings> _build;
    std::deque<PendingLoad> _loads;
    std::map<int, std::unique_ptr<DiContainer>> _containers;
    int _lastTick = -1;
    Ref<GameObject> _driver;
};

// The engines' static scene API, acting on the current engine.
class SceneManager {
public:
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    // False for a scene that cannot be active (the persistent scene, a template store).
    static bool SetActiveScene(Scene& scene);
    static int sceneCountInBuildSettings();
    // Loaded scenes, the persistent one excluded.
    static int sceneCount();
    // The loaded scene with this build index, or null.
    static Scene* GetSceneByBuildIndex(int buildIndex);

private:
    static SceneManagerSystem& System();
};

}  // namespace engine
