#include "engine/content/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/content/asset_registry.hpp"
#include "engine/core/component_registry.hpp"

namespace engine {

std::string TypeName(std::type_index type) {
    if (const ComponentType* c = ComponentRegistry::Instance().Find(type)) return c->name;
    if (const AssetType* a = AssetRegistry::Instance().Find(type)) return a->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace engine
