#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/ref.hpp"

namespace engine {

class Component;
class GameObject;

// How the engine builds and clones a component type it knows by name.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Adds a default-constructed instance to the object.
    std::function<Component&(GameObject&)> add;
    // Copies the editor-visible state of `source` into `target`, remapping references.
    std::function<void(Component& target, const Component& source, const CloneMap& map)> copy;
};

// Every component type that content can name or that templates can clone.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    void Register(ComponentType type);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const std::map<std::string, ComponentType, std::less<>>& types() const { return _byName; }

    // Registers T with a copy step written out by hand (content registration generates it
    // from the type's field table).
    template <class T>
    void Register(std::string name, std::function<void(T&, const T&, const CloneMap&)> copy);

private:
    std::map<std::string, ComponentType, std::less<>> _byName;
    std::map<std::type_index, std::string> _nameByType;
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
    Register(std::move(type));
}

}  // namespace engine
