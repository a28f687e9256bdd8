/*
 * Builds an object's path by climbing its parent transforms, prepending each ancestor's name; a
 * root yields just its own name.
 */
#include "engine/content/object_path.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    for (Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace engine
