/*
 * Turns a C++ type into text for messages by trying the component registry, then the asset
 * registry, then a fixed word for strings, and last the demangled name.
 */
#include "engine/content/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/asset_registry.hpp"
#include "engine/core/component_registry.hpp"

namespace engine {

std::string TypeName(std::type_index type) {
    if (const ComponentType* c = ComponentRegistry::Instance().Find(type)) return c->name;
    if (const AssetType* a = AssetRegistry::Instance().Find(type)) return a->name;
    if (type == typeid(std::string)) return "text";
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free; on failure
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // The engine's own value types read better bare ("Vector2").
    for (size_t at = name.find("engine::"); at != std::string::npos; at = name.find("engine::", at))
        name.erase(at, 8);
    return name;
}

}  // namespace engine
