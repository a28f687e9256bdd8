/*
 * Keeps a scene's two lists: the owning storage, where each object remembers its slot, and the
 * ordered root transforms, which are plain pointers. Adopting or releasing an object leaves the
 * root list alone, so callers update that separately.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {
namespace {
int g_nextSceneHandle = 1;
}

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex), _handle(g_nextSceneHandle++) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (Transform* t : _roots) roots.push_back(&t->gameObject());
    return roots;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& adopted = *object;
    adopted._scene = this;
    adopted._sceneSlot = static_cast<int>(_objects.size());
    _objects.push_back(std::move(object));
    return adopted;
}

// Swap-remove: storage order is not the engine order (that comes from the hierarchy).
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    // The object must be stored in this scene, as its slot is used unchecked. Releasing slot 0 of
    // three moves the object from slot 2 into slot 0 and renumbers it. The last slot skips that
    // step because its pointer is already empty and could not be renumbered.
    const size_t slot = static_cast<size_t>(object._sceneSlot);
    std::unique_ptr<GameObject> released = std::move(_objects[slot]);
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = static_cast<int>(slot);
    }
    _objects.pop_back();
    object._sceneSlot = -1;
    return released;
}

void Scene::AddRoot(Transform& root, int index) {
    // An index equal to the size inserts at the end; the default of -1 appends.
    if (index < 0 || index > static_cast<int>(_roots.size()))
        _roots.push_back(&root);
    else
        _roots.insert(_roots.begin() + index, &root);
}

void Scene::RemoveRoot(Transform& root) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &root), _roots.end());
}

}  // namespace engine
