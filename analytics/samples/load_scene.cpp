/*
 * Forwards scene requests from a test scene to the engine's scene manager. The TROWEL_COMPONENT
 * entry lists the three methods for reflection. The two load methods differ only in the mode they
 * pass, and the scene index goes through unchanged.
 */
#include "analytics/samples/load_scene.hpp"

#include "engine/content/scene_manager.hpp"

namespace Quorvanta::Analytics::Samples {

TROWEL_COMPONENT(LoadScene, "Quorvanta.Analytics.Samples.LoadScene", TROWEL_METHOD(LoadSceneAdditive),
                 TROWEL_METHOD(LoadSceneNormal), TROWEL_METHOD(UnloadScene))

void LoadScene::LoadSceneAdditive(int scene) {
    engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
}

void LoadScene::LoadSceneNormal(int scene) {
    engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single);
}

void LoadScene::UnloadScene(int scene) {
    engine::SceneManager::UnloadSceneAsync(scene);
}

}  // namespace Quorvanta::Analytics::Samples
