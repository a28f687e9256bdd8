#pragma once

#include <string>

namespace engine {

class GameObject;

// "Root/Child/Grandchild": the path content files use to name an object.
std::string ObjectPath(const GameObject& object);

}  // namespace engine
