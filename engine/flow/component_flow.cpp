/*
 * Forwards a component's named delayed calls and its routines to the two schedulers of the engine
 * its game object belongs to. The component passes itself as owner, which is what the schedulers
 * match on when they cancel, stop or query, so nothing is stored here.
 */
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/flow/invoke_scheduler.hpp"
#include "engine/flow/routine.hpp"
#include "engine/flow/routine_runner.hpp"

namespace engine {

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    gameObject().engine().invokes().Schedule(*this, name, delay, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> call) {
    gameObject().engine().invokes().ScheduleRepeating(*this, name, delay, rate, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    gameObject().engine().invokes().Cancel(*this, name);
}

void Component::CancelInvoke() {
    gameObject().engine().invokes().CancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
    return gameObject().engine().invokes().IsPending(*this, name);
}

void Component::StartRoutine(Routine routine) {
    gameObject().engine().routines().Start(*this, std::move(routine));
}

// A routine that stops its own component's routines still runs on to its next wait or its end.
void Component::StopAllRoutines() {
    gameObject().engine().routines().StopAll(*this);
}

}  // namespace engine
