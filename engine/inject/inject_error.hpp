#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A binding or injection fault: a type bound twice, a missing binding, a dependency cycle.
// `objectPath` names the component's object when one is involved.
class InjectionError : public std::runtime_error {
public:
    explicit InjectionError(std::string message, std::string objectPath = {})
        : std::runtime_error(objectPath.empty() ? message : objectPath + ": " + message),
          _message(std::move(message)),
          _objectPath(std::move(objectPath)) {}

    const std::string& message() const { return _message; }
    const std::string& objectPath() const { return _objectPath; }

private:
    std::string _message;
    std::string _objectPath;
};

}  // namespace engine
