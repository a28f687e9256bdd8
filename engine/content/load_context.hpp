#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/content_error.hpp"

namespace engine {

class Asset;
class Component;
class ContentStore;
class GameObject;

using Json = nlohmann::json;

// What a reference in a content file points at.
struct ReferenceTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;  // set when the reference named a component ("Path#Type")
    Asset* asset = nullptr;
    bool isTemplate = false;
};

// Where the loader is (file, object path, field path) and what references can reach. Every
// fault goes through Fail, so each message names the spot.
class LoadContext {
public:
    LoadContext(ContentStore* store, std::string file);

    const std::string& file() const { return _file; }
    const std::string& objectPath() const { return _objectPath; }
    void SetObjectPath(std::string path) { _objectPath = std::move(path); }
    std::string fieldPath() const;
    ContentStore* store() const { return _store; }

    [[noreturn]] void Fail(const std::string& message) const;
    // "expected <what>, got <value>"
    [[noreturn]] void FailExpected(const std::string& what, const Json& got) const;
    // Fails on any key of `object` outside `allowed`.
    void CheckKeys(const Json& object, std::initializer_list<const char*> allowed) const;

    // Pushes a field name or list index onto the field path while it lives.
    class FieldScope {
    public:
        FieldScope(LoadContext& context, std::string name);
        FieldScope(LoadContext& context, size_t index);
        ~FieldScope();
        FieldScope(const FieldScope&) = delete;
        FieldScope& operator=(const FieldScope&) = delete;

    private:
        LoadContext& _context;
    };

    // Roots of the scene or template being loaded; null while loading a data asset, where
    // only template and asset references are allowed.
    void SetRoots(const std::vector<GameObject*>* roots) { _roots = roots; }
    // The component whose fields are loading; wirings are recorded against it.
    Component* owner() const { return _owner; }
    void SetOwner(Component* owner) { _owner = owner; }

    // Resolves `value` as written in a file: null, "Path", "Path#Type", {"template": ...}
    // or {"asset": ...}. Fails on anything it cannot find.
    ReferenceTarget Resolve(const Json& value);
    GameObject& FindObject(const std::string& path) const;

    // With a sink, faults are collected there and loading goes on with the next field or
    // object; without one the first fault is thrown.
    void SetSink(std::vector<ContentError>* sink) { _sink = sink; }
    std::vector<ContentError>* sink() const { return _sink; }
    template <class F>
    void Attempt(F&& step) {
        try {
            step();
        } catch (const ContentError& error) {
            if (!_sink) throw;
            _sink->push_back(error);
        }
    }

private:
    ContentStore* _store;
    std::string _file;
    std::string _objectPath;
    std::vector<std::string> _field;
    const std::vector<GameObject*>* _roots = nullptr;
    Component* _owner = nullptr;
    std::vector<ContentError>* _sink = nullptr;
};

}  // namespace engine
