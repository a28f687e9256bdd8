#include "engine/core/component.hpp"
#include "engine/flow/routine.hpp"

namespace engine {

void Component::Invoke(const std::string&, float, std::function<void()>) {}
void Component::InvokeRepeating(const std::string&, float, float, std::function<void()>) {}
void Component::CancelInvoke(const std::string&) {}
void Component::CancelInvoke() {}
bool Component::IsInvoking(const std::string&) const {
    return false;
}
void Component::StartRoutine(Routine) {}
void Component::StopAllRoutines() {}

}  // namespace engine
