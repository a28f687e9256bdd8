/*
 * Stores named animation parameters, each as a type tag and a double that serves bools, floats,
 * ints and triggers alike. The setters all pass through Write, which keeps the value, the counters
 * and the bounded history in step. The getters pass through Find and read an unknown name as zero
 * or false.
 */
#include "engine/media/animator.hpp"

#include "engine/core/time.hpp"

namespace engine {

const Animator::Parameter* Animator::Find(std::string_view name) const {
    auto it = _parameters.find(std::string(name));
    return it == _parameters.end() ? nullptr : &it->second;
}

void Animator::Write(std::string_view name, AnimatorParameterType type, double value) {
    ++_setCount;
    auto [it, added] = _parameters.try_emplace(std::string(name), Parameter{type, 0.0});
    Parameter& p = it->second;
    // Must be worked out before the entry is overwritten. A new parameter counts as changed if it
    // is non-zero, since it already read as zero; a new type counts even when the number is the
    // same, as with true followed by integer 1.
    const bool changed = added ? value != 0.0 : (p.type != type || p.value != value);
    // A later write of another type redefines the parameter rather than mixing types.
    p.type = type;
    p.value = value;
    if (!changed) return;
    ++_changeCount;
    _changes.push_back({it->first, type, value, Time::frameCount()});
    // One entry is added per call, so removing one is enough to hold the limit.
    if (_changes.size() > kHistoryLimit) _changes.pop_front();
}

void Animator::SetBool(std::string_view name, bool value) {
    Write(name, AnimatorParameterType::Bool, value ? 1.0 : 0.0);
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->value != 0.0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Write(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? static_cast<float>(p->value) : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    Write(name, AnimatorParameterType::Int, value);
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    // The type is not checked, so a float parameter of 2.7 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
    Write(name, AnimatorParameterType::Trigger, 1.0);
}
void Animator::ResetTrigger(std::string_view name) {
    // Resetting an unknown name still creates it, so HasParameter then returns true although no
    // change is recorded.
    Write(name, AnimatorParameterType::Trigger, 0.0);
}
bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = Find(name);
    // The type test keeps a true bool from passing as a trigger.
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0;
}
bool Animator::ConsumeTrigger(std::string_view name) {
    if (!GetTrigger(name)) return false;
    // The reset is an ordinary write, so it shows in the counters and the history. Setting a
    // trigger twice before it is consumed still yields a single true.
    ResetTrigger(name);
    return true;
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

}  // namespace engine
