#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace Quorvanta::Analytics::Sdk {

// The local social SDK. Initialisation completes at the end of the frame it was asked in,
// on the main thread, like the platform's own callback. Every call is recorded, per engine.
class SocialSdk {
public:
    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();

    // "Init", "IsInitialized" and "ActivateApp", in call order.
    static const std::vector<std::string>& calls();
    static int activateAppCount();
    // Makes the next initialisations finish without success (a device without the service).
    static void SetInitFails(bool fails);

private:
    struct State : engine::Subsystem {
        explicit State(engine::Engine&) {}
        bool initialized = false;
        bool initFails = false;
        int activateAppCount = 0;
        std::vector<std::string> calls;
    };

    static State& CurrentState();
};

}  // namespace Quorvanta::Analytics::Sdk
