/*
 * Runs the boot scene as a race between two named timers over one shared load handle, _sceneLoad.
 * Start arms the forced switch, Update begins the load once the video is playing, and EndReached
 * arms the normal switch. Whichever switch gets through first allows activation and cancels the
 * other by name, so the Invoke and CancelInvoke strings must stay equal.
 */
#include "framework/boot/load_game_scene.hpp"

#include <string>
#include <utility>

#include "engine/content/content_error.hpp"
#include "engine/content/load_scene_mode_field.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace Quorvanta::Lite::Bootstrap {
namespace {

void MakeActive(int buildIndex) {
    engine::Scene* scene = engine::SceneManager::GetSceneByBuildIndex(buildIndex);
    if (scene) engine::SceneManager::SetActiveScene(*scene);
}

}  // namespace

TROWEL_COMPONENT(LoadGameScene, "Quorvanta.Lite.Bootstrap.LoadGameScene",
                 TROWEL_FIELD(_loaderConfigContainer), TROWEL_FIELD(_videoPlayer),
                 TROWEL_FIELD(_loadSceneMode), TROWEL_FIELD(_sceneToLoad),
                 TROWEL_FIELD(_waitTimeAfterVideoHasEnded), TROWEL_FIELD(_forceLoadTime))

void LoadGameScene::CheckData(engine::DataFaults& faults) const {
    // A wait beyond the limit would hold the boot scene, and the player, for good.
    for (const auto& [field, seconds] :
         {std::pair{"_waitTimeAfterVideoHasEnded", _waitTimeAfterVideoHasEnded},
          std::pair{"_forceLoadTime", _forceLoadTime}})
        if (!(seconds >= 0 && seconds <= kMaxWaitSeconds))
            faults.push_back({field, "must be between 0 and " +
                                         std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds, is " +
                                         std::to_string(seconds)});
    // Faults found above stay in the list if the count throws. With 3 scenes, indices 1 and 2 pass
    // and 3 is reported.
    int scenes = 0;
    try {
        scenes = engine::SceneManager::sceneCountInBuildSettings();
    } catch (const engine::ContentError&) {
        return;  // build.json reports its own fault
    }
    // Scene 0 is the boot scene itself; the game scene must be another scene of the build.
    if (_sceneToLoad < 1 || _sceneToLoad >= scenes)
        faults.push_back({"_sceneToLoad", "must be a scene of the build other than the boot scene (1 to " +
                                              std::to_string(scenes - 1) + "), is " +
                                              std::to_string(_sceneToLoad)});
}

void LoadGameScene::Start() {
    if (_videoPlayer) {
        _videoPlayer->loopPointReached.Add(this, &LoadGameScene::EndReached);
        _videoPlayer->Play();
    }
    Invoke("ForceLoadScene", _forceLoadTime, [this] { ForceLoadScene(); });
}

void LoadGameScene::Update() {
    // A set handle doubles as the "already started" flag, so later frames don't start a second
    // load.
    if (_sceneLoad) return;
    if (!_videoPlayer || !_videoPlayer->isPlaying()) return;
    LoadScene(true);
}

void LoadGameScene::LoadScene(bool loadAsync) {
    if (!loadAsync) {
        engine::SceneManager::LoadScene(_sceneToLoad, _loadSceneMode);
        return;
    }
    _sceneLoad = engine::SceneManager::LoadSceneAsync(_sceneToLoad, _loadSceneMode);
    // Holds the loaded scene back until ActivateScene or ForceLoadScene sets this to true.
    _sceneLoad->allowSceneActivation = false;
    if (_loadSceneMode != engine::LoadSceneMode::Additive) return;
    // By value: the completion may come after this component is gone.
    const int sceneToLoad = _sceneToLoad;
    _sceneLoad->completed.Add([sceneToLoad](engine::AsyncOperation&) { MakeActive(sceneToLoad); });
}

// With the default times, a video ending 3 s after Start switches at 3.1 s and cancels the 5 s
// timer; one ending at 4.95 s is overtaken by the forced switch at 5 s.
void LoadGameScene::EndReached(engine::VideoPlayer&) {
    Invoke("ActivateScene", _waitTimeAfterVideoHasEnded, [this] { ActivateScene(); });
}

void LoadGameScene::ActivateScene() {
    // The video can end without Update having seen it play. Returning before CancelInvoke keeps
    // the forced timer alive to do the load.
    if (!_sceneLoad) return;
    _sceneLoad->allowSceneActivation = true;
    CancelInvoke("ForceLoadScene");
}

void LoadGameScene::ForceLoadScene() {
    if (!_sceneLoad) {
        std::string text = "QUORVANTA LITE: The splash video never played. Loading scene ";
        text += std::to_string(_sceneToLoad);
        text += " now.";
        engine::Log::Warning(text);
        LoadScene(true);
    }
    // The handle is set on both paths here, since LoadScene(true) has just stored it if it was
    // null.
    _sceneLoad->allowSceneActivation = true;
    CancelInvoke("ActivateScene");
}

}  // namespace Quorvanta::Lite::Bootstrap
