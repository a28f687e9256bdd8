/*
 * Forwards a component's name, tag and transform to its GameObject, and turns changes of the
 * enabled flag into OnEnable and OnDisable calls. The forwarding needs the owner pointer, which is
 * null until the component is attached.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/hook_guard.hpp"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}
const std::string& Component::name() const {
    return _gameObject->name();
}
void Component::SetName(std::string name) {
    _gameObject->SetName(std::move(name));
}
const std::string& Component::tag() const {
    return _gameObject->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_destroyed || !_awoken || !_gameObject->activeInHierarchy()) return;
    if (enabled && !_enabledNotified) {
        // Recorded before the hook runs, so an OnEnable that calls SetEnabled(false) finds the
        // pair open and gets its OnDisable.
        _enabledNotified = true;
        _gameObject->engine().QueueStart(*this);
        CallHook("OnEnable", *this, [this] { OnEnable(); });
    } else if (!enabled && _enabledNotified) {
        _enabledNotified = false;
        CallHook("OnDisable", *this, [this] { OnDisable(); });
    }
}

}  // namespace engine
