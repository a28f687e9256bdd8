#pragma once

namespace engine {

class RoutineRunner {
public:
    void Tick() {}
};

}  // namespace engine
