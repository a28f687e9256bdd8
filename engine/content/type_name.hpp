#pragma once

#include <string>
#include <typeindex>

namespace engine {

// A readable name for a C++ type in messages: its registered content name when it has one,
// else the demangled C++ name.
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace engine
