/*
 * Keeps the state of the latest reported write beside a running failure count; only the state is
 * cleared by a success.
 */
#include "framework/save/save_warning.hpp"

namespace Quorvanta::Lite::Utils {

void SaveWarning::WriteFailed(const std::string& reason) {
    ++_failedWrites;
    _failing = true;
    _lastFailure = reason;
}

void SaveWarning::WriteSucceeded() {
    // The count and last reason stay, so an earlier failure remains visible.
    _failing = false;
}

std::string SaveWarning::Text() const {
    if (!_failing) return {};
    return "Progress is not being saved: " + _lastFailure;
}

SaveWarning* SaveWarning::Current() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return &engine::Engine::current().GetSubsystem<SaveWarning>();
}

}  // namespace Quorvanta::Lite::Utils
