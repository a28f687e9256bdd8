/*
 * Empties a transform by destroying its children's objects.
 */
#include "framework/service/tk_extension.hpp"

#include "engine/core/application.hpp"

void TKExtension::ClearChildren(engine::Transform& transform) {
    // Counting down keeps the remaining indices valid when a child goes at once.
    for (int i = transform.childCount() - 1; i >= 0; --i) {
        engine::GameObject& child = transform.GetChild(i).gameObject();
        if (engine::Application::isPlaying()) {
            engine::Destroy(child);
        } else {
            engine::DestroyImmediate(child);
        }
    }
}
