#pragma once

#include <memory>

#include "engine/content/asset.hpp"
#include "engine/content/async_operation.hpp"
#include "engine/content/data_fault.hpp"
#include "engine/content/reflect.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/media/video_player.hpp"

namespace Quorvanta::Lite::Bootstrap {

// The boot scene's loader: plays the splash video, loads the game scene in the background
// from the first frame the video plays, and lets it in shortly after the video ends or at
// the forced switch time, whichever comes first. Should the video never play, the load
// starts at the forced switch time and is let in at once, so the boot scene cannot hang.
class LoadGameScene : public engine::Component {
    TROWEL_REFLECTED;

public:
    // The longest either wait of the loader may be.
    static constexpr float kMaxWaitSeconds = 60;

    void Start() override;
    void Update() override;
    void CheckData(engine::DataFaults& faults) const override;

private:
    void LoadScene(bool loadAsync);
    void EndReached(engine::VideoPlayer& videoPlayer);
    void ActivateScene();
    void ForceLoadScene();

    engine::Ref<engine::Asset> _loaderConfigContainer;  // editor tooling only
    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::LoadSceneMode _loadSceneMode = engine::LoadSceneMode::Single;
    int _sceneToLoad = 1;
    float _waitTimeAfterVideoHasEnded = 0.1f;
    float _forceLoadTime = 5.0f;
    std::shared_ptr<engine::AsyncOperation> _sceneLoad;
};

}  // namespace Quorvanta::Lite::Bootstrap
