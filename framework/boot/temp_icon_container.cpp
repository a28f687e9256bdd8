/*
 * Ties TempIconContainer to its content type name and its field.
 */
#include "framework/boot/temp_icon_container.hpp"

namespace Quorvanta::Lite::Build {

TROWEL_ASSET(TempIconContainer, "Quorvanta.Lite.Build.TempIconContainer", TROWEL_FIELD(_tempIcon))

}  // namespace Quorvanta::Lite::Build
