/*
 * Fixes the numbers 0 to 3 for the tracking-permission states in a 32-bit enum.
 */
#pragma once

#include <cstdint>

namespace Quorvanta::Analytics::IdfaAuthorization {

enum class IdfaAuthorizationStatus : std::int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

}  // namespace Quorvanta::Analytics::IdfaAuthorization
