#include "engine/content/engine_types.hpp"

#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"
#include "engine/ui/virtual_joystick.hpp"

namespace engine {

void RegisterEngineComponents() {
    // Transform needs no entry: every object has one, set by the object's "transform".
    // Each engine component joins here as one line, e.g.
    //   TROWEL_REGISTER_COMPONENT(BoxCollider, "BoxCollider", TROWEL_FIELD(center), TROWEL_FIELD(size));
    TROWEL_REGISTER_COMPONENT(Installer, "Installer");
    TROWEL_REGISTER_COMPONENT(VirtualJoystick, "VirtualJoystick", TROWEL_FIELD(onDirection));
}

}  // namespace engine
