#pragma once

namespace Quorvanta::Lite {

// Registers the framework's content types (call once at start-up, before content loads).
void RegisterFrameworkTypes();

}  // namespace Quorvanta::Lite
