/*
 * Turns a Construct member function into an Injector, which pairs the list of service types with a
 * function that makes the call. ServiceOf strips each parameter type down to its service, and
 * ProvideArgument resolves that service and hands it over in the form the parameter wants.
 */
#pragma once

#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/inject/di_container.hpp"

namespace engine {

// The services a Construct parameter asks for: S*, S&, const S&, Ref<S> all mean S.
template <class P>
struct ServiceOf {
    using type = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
};
template <class S>
struct ServiceOf<Ref<S>> {
    using type = S;
};
// The general case would strip the const and reference but stop at Ref<S>, so the handle forms are
// unwrapped separately.
template <class S>
struct ServiceOf<const Ref<S>&> {
    using type = S;
};
template <class S>
struct ServiceOf<const Ref<S>> {
    using type = S;
};

// The deduced return type keeps the last branch a reference, so a reference parameter binds to the
// service itself, not a copy.
template <class P>
decltype(auto) ProvideArgument(DiContainer& container) {
    using S = typename ServiceOf<P>::type;
    S& service = container.Resolve<S>();
    if constexpr (std::is_pointer_v<std::remove_cvref_t<P>>) {
        return &service;
    } else if constexpr (std::is_same_v<std::remove_cvref_t<P>, Ref<S>>) {
        return Ref<S>(service);
    } else {
        return static_cast<S&>(service);
    }
}

struct Injector {
    std::function<void(Component&, DiContainer&)> construct;
    std::vector<std::type_index> dependencies;
};

// Deduces the services from Construct's parameters; components declare nothing else.
template <class Self, class C, class R, class... P>
Injector MakeInjector(R (C::*construct)(P...)) {
    Injector injector;
    injector.dependencies = {std::type_index(typeid(typename ServiceOf<P>::type))...};
    injector.construct = [construct](Component& component, DiContainer& container) {
        // Self may derive from the class that declares construct, so an inherited Construct works.
        // A component of another type raises std::bad_cast.
        Self& self = dynamic_cast<Self&>(component);
        (self.*construct)(ProvideArgument<P>(container)...);
    };
    return injector;
}

}  // namespace engine
