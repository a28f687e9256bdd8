/*
 * Gives each object the next instance id and a shared alive flag, which the destructor clears so
 * that remaining handles read the object as gone.
 */
#include "engine/core/object.hpp"

namespace engine {
namespace {
int g_nextInstanceId = 1;
}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(g_nextInstanceId++), _lifeline(std::make_shared<Lifeline>()) {}

Object::~Object() {
    _lifeline->alive = false;
}

}  // namespace engine
