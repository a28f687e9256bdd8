#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/type_name.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"
#include "engine/inject/inject_error.hpp"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {
template <class T>
struct IsRefHandle : std::false_type {};
template <class T>
struct IsRefHandle<Ref<T>> : std::true_type {};
}  // namespace detail

// Services by type, one instance each, and the injection of components through their
// Construct member (whose parameter types name the services they need). The container
// also resolves itself, so a component may take a DiContainer* to instantiate templates.
class DiContainer {
public:
    DiContainer() = default;
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    // Binds `instance` as the one T. Binding a type twice is an InjectionError.
    template <class T>
    requires(!detail::IsRefHandle<T>::value) void BindInstance(T& instance) {
        Bind(typeid(T), TypeName<T>(), const_cast<void*>(static_cast<const void*>(&instance)),
             AsObject(&instance));
    }
    template <class T>
    void BindInstance(T* instance) {
        if (!instance) throw InjectionError("cannot bind " + TypeName<T>() + " to nothing");
        BindInstance<T>(*instance);
    }
    template <class T>
    void BindInstance(const Ref<T>& instance) {
        if (!instance) throw InjectionError("cannot bind " + TypeName<T>() + " to an unset reference");
        BindInstance<T>(*instance.get());
    }

    bool IsBound(std::type_index type) const;
    // Bindings made, the container itself not counted.
    int bindingCount() const { return static_cast<int>(_bindings.size()); }
    template <class T>
    T* TryResolve() {
        if constexpr (std::is_same_v<T, DiContainer>) {
            return this;
        } else {
            auto it = _bindings.find(typeid(T));
            return it == _bindings.end() ? nullptr : static_cast<T*>(it->second.instance);
        }
    }
    template <class T>
    T& Resolve() {
        if (T* found = TryResolve<T>()) return *found;
        throw InjectionError(TypeName<T>() + " is not bound");
    }

    // Calls the component's Construct once (later calls do nothing).
    void Inject(Component& component);
    // Injects in dependency order: a component bound as a service goes before those that
    // receive it; otherwise the given (scene) order. A cycle is an InjectionError.
    void InjectAll(const std::vector<Component*>& components);
    // The object's subtree, inactive objects included.
    void InjectGameObject(GameObject& object);
    bool WasInjected(const Component& component) const;

    // Instantiates a template and injects the clones before they wake.
    GameObject& InstantiatePrefab(const GameObject& original, Transform* parent = nullptr);

private:
    struct Binding {
        void* instance;
        const Object* object;
        std::string typeName;
    };

    template <class T>
    static const Object* AsObject(const T* instance) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return instance;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const Object*>(instance);
        } else {
            return nullptr;
        }
    }

    void Bind(std::type_index type, std::string typeName, void* instance, const Object* object);

    std::unordered_map<std::type_index, Binding> _bindings;
    std::unordered_map<const Component*, std::weak_ptr<Lifeline>> _injected;
};

}  // namespace engine
