#pragma once

#include "engine/flow/event.hpp"

namespace engine {

// A background scene load or unload. A load reads its file over the frames after the
// request, reaching 0.9, and then waits for allowSceneActivation; it activates at the end
// of a frame, after which isDone() is true and `completed` is raised.
class AsyncOperation {
public:
    bool allowSceneActivation = true;

    bool isDone() const { return _done; }
    float progress() const { return _progress; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManagerSystem;
    bool _done = false;
    float _progress = 0.0f;
};

}  // namespace engine
