#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

// A loaded scene: owns its objects and keeps the ordered list of root transforms.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    int handle() const { return _handle; }

    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(_roots.size()); }
    int objectCount() const { return static_cast<int>(_objects.size()); }

    // Template stores hold objects that are only cloned: they never wake, update or collide.
    bool isInert() const { return _inert; }
    void SetInert(bool inert) { _inert = inert; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void AddRoot(Transform& root, int index = -1);
    void RemoveRoot(Transform& root);

    Engine& _engine;
    std::string _name;
    std::string _path;
    int _buildIndex;
    int _handle;
    bool _loaded = true;
    bool _inert = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
};

}  // namespace engine
