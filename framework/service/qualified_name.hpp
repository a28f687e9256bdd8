#pragma once

#include <string>
#include <string_view>

namespace Quorvanta::Lite::Utils {
class ISaveSystem;
}

namespace Quorvanta::Lite::AntiPattern {

// The dotted, namespace-qualified name of a type as the framework's messages show it
// ("Quorvanta.Lite.Utils.ISaveSystem"). A type names itself with a static TypeName();
// types that cannot carry one are named by a specialisation here.
template <class T>
struct QualifiedName {
    static std::string Get() { return std::string(T::TypeName()); }
};

template <>
struct QualifiedName<Quorvanta::Lite::Utils::ISaveSystem> {
    static std::string Get() { return "Quorvanta.Lite.Utils.ISaveSystem"; }
};

}  // namespace Quorvanta::Lite::AntiPattern
