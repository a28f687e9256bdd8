#pragma once

#include <stdexcept>
#include <string>

namespace Quorvanta::Lite::Utils {

// A stored value text that cannot be read as the requested type, or that holds null when
// the caller gave no default to fall back on.
class SaveValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Quorvanta::Lite::Utils
