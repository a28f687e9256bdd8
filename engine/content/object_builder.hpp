#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class ContentStore;
class GameObject;
class LoadContext;
class Scene;
class Transform;

// Builds the objects of one scene or template file in two passes: first the hierarchy and
// its components, then every component's fields, so references may point anywhere in the
// file, forwards included.
class ObjectBuilder {
public:
    ObjectBuilder(ContentStore& store, Scene& scene, LoadContext& context);

    GameObject* Build(const Json& object, Transform* parent, const std::string& parentPath,
                      const std::string& defaultName = "GameObject");
    void LoadFields();
    // Runs every built component's data rules (Component::CheckData); each breach is a fault.
    void CheckData();

    // The file's roots, which in-file references start from.
    std::vector<GameObject*>& roots() { return _roots; }

private:
    struct Pending {
        Ref<Component> component;
        const ComponentType* type;
        const Json* fields;
        std::string path;
    };

    void ApplyTransform(GameObject& object, const Json& transform);
    void AddComponents(GameObject& object, const Json& components, const std::string& path);

    ContentStore& _store;
    Scene& _scene;
    LoadContext& _context;
    std::vector<GameObject*> _roots;
    std::vector<Pending> _pending;
    int _depth = 0;
};

}  // namespace engine
