/*
 * Builds a scene inside a wake batch, lets callers collect its components by type, and unloads it
 * again on destruction. The pointers that All returns are valid only while the object lives.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/content/content_store.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace Quorvanta::GameName {

// A scene of the build, built without waking, so the content rules can read its components
// before anything runs.
class DormantScene {
public:
    DormantScene(engine::ContentStore& store, const std::string& path)
        : _engine(engine::Engine::current()), _scene(_engine.CreateScene(path)) {
        _engine.BeginWakeBatch();
        try {
            store.BuildScene(path, _scene);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the scene and the batch are
            // closed by hand.
            Close();
            throw;
        }
    }
    ~DormantScene() { Close(); }
    DormantScene(const DormantScene&) = delete;
    DormantScene& operator=(const DormantScene&) = delete;

    template <class T>
    std::vector<T*> All() const {
        // dynamic_cast also matches types derived from T, so asking for a base class finds its
        // subclasses.
        std::vector<T*> found;
        for (engine::GameObject* root : _scene.GetRootGameObjects())
            root->ForEachInHierarchy([&](engine::GameObject& object) {
                for (const auto& component : object.components())
                    if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
            });
        return found;
    }

private:
    void Close() {
        if (_closed) return;
        _closed = true;
        // Unloading comes before the batch ends, so none of the scene's objects are left to wake.
        _engine.UnloadScene(_scene);
        _engine.EndWakeBatch();
    }
    // Declared before _scene, whose initialiser uses it.
    engine::Engine& _engine;
    engine::Scene& _scene;
    bool _closed = false;
};

}  // namespace Quorvanta::GameName
