#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.hpp"

namespace engine {

namespace detail {
// Logs the exception being handled: "<hook> of <where> failed: <message> (<type>)".
void ReportHookFailure(std::string_view hook, std::string_view where) noexcept;
std::string HookSite(const GameObject& object);
}  // namespace detail

// Every call from the engine into game code goes through one of these: a failure of any
// exception type is logged with the hook's name and where it ran, and abandons only that call.
// Returns whether the call finished.
template <class F>
bool CallHook(std::string_view hook, std::string_view where, F&& call) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        detail::ReportHookFailure(hook, where);
        return false;
    }
}

// The same for a call on an object's behalf. The object is held for the call: a structural
// change to it from inside (destroying it, or a component of it, at once) waits for a safe point.
template <class F>
bool CallHook(std::string_view hook, GameObject& object, F&& call) noexcept {
    GameObject::Hold hold(object);
    try {
        call();
        return true;
    } catch (...) {
        detail::ReportHookFailure(hook, detail::HookSite(object));
        return false;
    }
}

template <class F>
bool CallHook(std::string_view hook, Component& component, F&& call) noexcept {
    return CallHook(hook, component.gameObject(), std::forward<F>(call));
}

}  // namespace engine
