#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/type_registry.hpp"

namespace engine {

class Component;
class DiContainer;
class GameObject;
class LoadContext;

// A method that content can wire a callback to: no argument, or one of `argument`'s type.
struct MethodInfo {
    std::string name;
    std::optional<std::type_index> argument;
    std::string argumentName;
    // `value` points at an argument of the decayed argument type, or is null for none.
    std::function<void(Component& target, const void* value)> invoke;
    // Parses a fixed argument written next to the wiring; null for methods without one.
    std::function<std::shared_ptr<const void>(const Json& value, LoadContext& context)> parseArgument;
};

// How the engine builds, loads, clones and injects a component type it knows by name.
struct ComponentType : RegisteredType {
    // Adds a default-constructed instance to the object; null for abstract types.
    std::function<Component&(GameObject&)> add;
    // Copies the editor-visible state of `source` into `target`, remapping references.
    std::function<void(Component& target, const Component& source, const CloneMap& map)> copy;

    // The declared editor fields and wirable methods (empty for hand-registered types).
    std::function<void*(Component&)> self;
    std::vector<std::shared_ptr<const MethodInfo>> methods;
    // Calls the type's Construct with services from the container; null without one.
    std::function<void(Component&, DiContainer&)> construct;
    std::vector<std::type_index> dependencies;

    std::shared_ptr<const MethodInfo> FindMethod(std::string_view method) const;
};

// Every component type that content can name or that templates can clone.
class ComponentRegistry : public TypeRegistry<ComponentType> {
public:
    static ComponentRegistry& Instance();

    using TypeRegistry::Register;
    // Registers T with a copy step written out by hand (content registration generates it
    // from the type's field table).
    template <class T>
    void Register(std::string name, std::function<void(T&, const T&, const CloneMap&)> copy);
};

}  // namespace engine

#include "engine/core/game_object.hpp"

namespace engine {

template <class T>
void ComponentRegistry::Register(std::string name, std::function<void(T&, const T&, const CloneMap&)> copy) {
    ComponentType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.add = [](GameObject& go) -> Component& { return go.AddComponent<T>(); };
    type.copy = [copy = std::move(copy)](Component& target, const Component& source, const CloneMap& map) {
        if (copy) copy(static_cast<T&>(target), static_cast<const T&>(source), map);
    };
    type.self = [](Component& c) -> void* { return static_cast<void*>(&static_cast<T&>(c)); };
    Register(std::move(type));
}

}  // namespace engine
