/*
 * The static calls share one State per engine, fetched from the current engine each time, which
 * holds the call log and the flags. Init only queues its work, so IsInitialized stays false until
 * the frame ends unless an earlier start succeeded.
 */
#include "analytics/sdk/social_sdk.hpp"

namespace Quorvanta::Analytics::Sdk {

SocialSdk::State& SocialSdk::CurrentState() {
    return engine::Engine::current().GetSubsystem<State>();
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    State& state = CurrentState();
    state.calls.push_back("Init");
    engine::Engine::current().AtEndOfFrame([&state, onInitComplete = std::move(onInitComplete)] {
        // The callback runs after a failed start too, so it tells the caller that the attempt
        // ended, not that it succeeded.
        if (!state.initFails) state.initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

bool SocialSdk::IsInitialized() {
    State& state = CurrentState();
    state.calls.push_back("IsInitialized");
    return state.initialized;
}

void SocialSdk::ActivateApp() {
    State& state = CurrentState();
    state.calls.push_back("ActivateApp");
    ++state.activateAppCount;
}

const std::vector<std::string>& SocialSdk::calls() {
    return CurrentState().calls;
}

int SocialSdk::activateAppCount() {
    return CurrentState().activateAppCount;
}

void SocialSdk::SetInitFails(bool fails) {
    CurrentState().initFails = fails;
}

}  // namespace Quorvanta::Analytics::Sdk
