#pragma once

namespace engine {

class InvokeScheduler {
public:
    void Tick() {}
};

}  // namespace engine
