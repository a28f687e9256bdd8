#pragma once

namespace Quorvanta::Analytics::IdfaAuthorization {

// The native tracking-permission bridge; this build has no native side to call.
class IdfaAuthorizationNativeWrapper {};

}  // namespace Quorvanta::Analytics::IdfaAuthorization
