#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "engine/core/object.hpp"

namespace engine {

// Raised when code dereferences a handle whose target is unset or destroyed.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Original object -> its clone, built while instantiating a template.
using CloneMap = std::unordered_map<const Object*, Object*>;

// A non-owning handle. It tests false once its target is destroyed, so a destroyed scene
// object reads as unset. Handles to non-object interfaces stay valid while non-null unless
// the implementing object is an engine Object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (const Object* object = AsObject(target)) _lifeline = object->lifeline();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : _target(other.raw()), _lifeline(other.lifeline()) {}

    // A handle to something `owner` owns that is not an engine object itself (a plain service
    // it created): it reads as unset once the owner is gone, with whatever it owned.
    static Ref PartOf(T& target, const Object& owner) {
        Ref ref;
        ref._target = &target;
        ref._lifeline = owner.lifeline();
        return ref;
    }

    T* get() const { return alive() ? _target : nullptr; }
    T* raw() const { return _target; }
    const std::shared_ptr<Lifeline>& lifeline() const { return _lifeline; }

    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = get();
        if (!target) throw MissingReferenceError("reference to an unset or destroyed object");
        return *target;
    }

    template <class U>
    Ref<U> As() const {
        if (!alive()) return {};
        return Ref<U>(dynamic_cast<U*>(_target));
    }

    // The same handle pointed at the clone of its target, when the target was cloned.
    Ref Remapped(const CloneMap& map) const {
        const Object* object = AsObject(_target);
        if (!object) return *this;
        auto it = map.find(object);
        if (it == map.end()) return *this;
        if constexpr (std::is_polymorphic_v<T>) {
            return Ref(dynamic_cast<T*>(it->second));
        } else {
            return *this;
        }
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    bool alive() const { return _target && (!_lifeline || _lifeline->alive); }

    static const Object* AsObject(const T* target) {
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const Object*>(target);
        } else {
            return nullptr;
        }
    }

    T* _target = nullptr;
    std::shared_ptr<Lifeline> _lifeline;
};

}  // namespace engine
