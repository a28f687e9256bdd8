#pragma once

namespace engine {

class TweenManager {
public:
    void Tick() {}
};

}  // namespace engine
