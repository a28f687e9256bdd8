#pragma once

#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"

// Fills unset component fields from the object, its hierarchy or the scene, and clears an
// object's children. A lookup that finds nothing leaves the field unset, silently.
class TKExtension {
public:
    template <class T>
    static void EnsureComponent(const engine::GameObject& gameObject, engine::Ref<T>& field,
                                bool optional = false) {
        if (!field) field = engine::Ref<T>(gameObject.GetComponent<T>());
        AssertComponent(gameObject, field, "attached", optional);
    }

    template <class T>
    static void EnsureComponentInChildren(const engine::GameObject& gameObject, engine::Ref<T>& field,
                                          bool optional = false) {
        if (!field) field = engine::Ref<T>(gameObject.GetComponentInChildren<T>());
        AssertComponent(gameObject, field, "child", optional);
    }

    template <class T>
    static void EnsureComponentInParent(const engine::GameObject& gameObject, engine::Ref<T>& field,
                                        bool optional = false) {
        if (!field) field = engine::Ref<T>(gameObject.GetComponentInParent<T>());
        AssertComponent(gameObject, field, "parent", optional);
    }

    template <class T>
    static void EnsureAndFindComponent(const engine::GameObject& gameObject, engine::Ref<T>& field,
                                       bool optional = false) {
        if (!field) field = engine::Ref<T>(engine::FindObjectOfType<T>());
        AssertComponent(gameObject, field, "in scene", optional);
    }

    // Last child first. While playing the children go at the end of the frame; while
    // editing they go at once.
    static void ClearChildren(engine::Transform& transform);

private:
    // Kept as the single place a missing-component report would go; it reports nothing.
    template <class T>
    static void AssertComponent(const engine::GameObject&, const engine::Ref<T>&, std::string_view, bool) {}
};
