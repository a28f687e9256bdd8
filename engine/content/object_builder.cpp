/*
 * Turns the parsed JSON of one scene or template into live objects. Build recurses through the
 * tree, creating objects and components, and AddComponents queues the field data in _pending
 * instead of loading it. LoadFields then works through that queue, and CheckData walks the
 * finished hierarchy from _roots, so the three must run in that order. The queue holds pointers
 * into the JSON, which therefore has to outlive LoadFields. All steps share one LoadContext, whose
 * current path and owner decide what a fault is reported against.
 */
#include "engine/content/object_builder.hpp"

#include "engine/content/content_store.hpp"
#include "engine/content/data_fault.hpp"
#include "engine/content/field_codec.hpp"
#include "engine/content/load_context.hpp"
#include "engine/content/object_path.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// Instantiate puts parentless clones in the active scene; point it at ours meanwhile.
class ActiveSceneOverride {
public:
    // The previous scene is read before the switch and put back by the destructor, so it is
    // restored even when Instantiate throws.
    ActiveSceneOverride(Engine& engine, Scene& scene) : _engine(engine), _previous(engine.activeScene()) {
        _engine.SetActiveScene(scene);
    }
    ~ActiveSceneOverride() { _engine.SetActiveScene(_previous); }

private:
    Engine& _engine;
    Scene& _previous;
};

// Counts how many Build calls are nested. Copying is deleted because a copy would decrement the
// counter a second time for one increment.
class DepthScope {
public:
    explicit DepthScope(int& depth) : _depth(depth) { ++_depth; }
    ~DepthScope() { --_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& _depth;
};

}  // namespace

ObjectBuilder::ObjectBuilder(ContentStore& store, Scene& scene, LoadContext& context)
    : _store(store), _scene(scene), _context(context) {
    // The context gets the address of the vector while it is still empty; Build fills it later, so
    // the builder must stay in place while the context resolves references.
    _context.SetRoots(&_roots);
}

GameObject* ObjectBuilder::Build(const Json& object, Transform* parent, const std::string& parentPath,
                                 const std::string& defaultName) {
    if (!object.is_object()) _context.FailExpected("an object", object);
    const DepthScope depth(_depth);
    // The counter has already been raised for this object, so a root is level 1 and an object
    // exactly at kMaxObjectDepth still passes. The limit also bounds the recursion itself.
    if (_depth > ContentStore::kMaxObjectDepth)
        _context.Fail("objects nest deeper than " + std::to_string(ContentStore::kMaxObjectDepth) +
                      " levels");
    // Later sources win: the default, then the template's name, then an explicit "name". An
    // instance of a template called Crate is "Crate" unless it says "name": "Box".
    std::string name = defaultName;
    GameObject* tmpl = nullptr;
    if (object.contains("template")) {
        LoadContext::FieldScope scope(_context, "template");
        // The value is wrapped in a fresh object so that Resolve sees a plain template reference,
        // without the other keys of this object.
        ReferenceTarget target = _context.Resolve(Json{{"template", object["template"]}});
        tmpl = target.object;
        name = tmpl->name();
    }
    if (object.contains("name")) {
        LoadContext::FieldScope scope(_context, "name");
        if (!object["name"].is_string() || object["name"].get<std::string>().empty())
            _context.FailExpected("a non-empty name", object["name"]);
        name = object["name"].get<std::string>();
        // References are written "Path#Type" with '/' between objects, so either character inside
        // a name would make a path ambiguous.
        if (name.find_first_of("/#") != std::string::npos)
            _context.Fail("an object name may not contain '/' or '#'");
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Set before the key check, so that faults from here on are reported against this object.
    _context.SetObjectPath(path);
    _context.CheckKeys(object, {"name", "tag", "active", "transform", "components", "children", "template"});

    GameObject* made = nullptr;
    if (tmpl) {
        ActiveSceneOverride target(_store.engine(), _scene);
        made = &_store.engine().Instantiate(*tmpl, parent);
        // The clone is renamed so that its real name agrees with the path computed above.
        made->SetName(name);
    } else {
        made = &_store.engine().CreateGameObject(name, &_scene);
        if (parent) made->transform().SetParent(parent, false);
    }
    // Children are left out because CheckData reaches them through their root; listing them as
    // well would check them twice.
    if (!parent) _roots.push_back(made);
    // Optional keys are applied only when present, so an instance keeps its template's value for
    // whatever the JSON leaves out.
    if (object.contains("active")) {
        LoadContext::FieldScope scope(_context, "active");
        if (!object["active"].is_boolean()) _context.FailExpected("a bool", object["active"]);
        made->SetActive(object["active"].get<bool>());
    }
    if (object.contains("tag")) {
        LoadContext::FieldScope scope(_context, "tag");
        if (!object["tag"].is_string()) _context.FailExpected("a tag", object["tag"]);
        made->SetTag(object["tag"].get<std::string>());
    }
    if (object.contains("transform")) ApplyTransform(*made, object["transform"]);
    if (object.contains("components")) AddComponents(*made, object["components"], path);
    if (object.contains("children")) {
        const Json& children = object["children"];
        if (!children.is_array()) {
            LoadContext::FieldScope scope(_context, "children");
            _context.FailExpected("a list of objects", children);
        }
        for (size_t i = 0; i < children.size(); ++i) {
            _context.Attempt([&] {
                if (!children[i].is_object()) {
                    LoadContext::FieldScope scope(_context, "children");
                    LoadContext::FieldScope item(_context, i);
                    _context.FailExpected("an object", children[i]);
                }
                Build(children[i], &made->transform(), path);
            });
            // The nested Build left its own path in the context. Without this reset, a bad entry
            // after "Root/A" would be reported against "Root/A" instead of "Root".
            _context.SetObjectPath(path);
        }
    }
    return made;
}

// Sets values local to the parent, so Build attaches the object first. Each vector is loaded into
// a temporary, and a value that fails to load leaves that part of the transform as it was.
void ObjectBuilder::ApplyTransform(GameObject& object, const Json& transform) {
    LoadContext::FieldScope scope(_context, "transform");
    if (!transform.is_object()) _context.FailExpected("a transform", transform);
    _context.CheckKeys(transform, {"position", "rotation", "scale"});
    Transform& t = object.transform();
    if (transform.contains("position")) {
        LoadContext::FieldScope field(_context, "position");
        Vector3 v;
        LoadValue(v, transform["position"], _context);
        t.SetLocalPosition(v);
    }
    if (transform.contains("rotation")) {
        LoadContext::FieldScope field(_context, "rotation");
        Vector3 v;
        LoadValue(v, transform["rotation"], _context);
        t.SetLocalEulerAngles(v);
    }
    if (transform.contains("scale")) {
        LoadContext::FieldScope field(_context, "scale");
        Vector3 v;
        LoadValue(v, transform["scale"], _context);
        t.SetLocalScale(v);
    }
}

// Checks the whole entry before calling add, so a malformed one puts no component on the object.
// Fields wait in _pending because they may refer to objects that Build has not reached yet.
void ObjectBuilder::AddComponents(GameObject& object, const Json& components, const std::string& path) {
    LoadContext::FieldScope scope(_context, "components");
    if (!components.is_array()) _context.FailExpected("a list of components", components);
    for (size_t i = 0; i < components.size(); ++i) {
        _context.Attempt([&] {
            LoadContext::FieldScope item(_context, i);
            const Json& c = components[i];
            if (!c.is_object()) _context.FailExpected("a component", c);
            _context.CheckKeys(c, {"type", "enabled", "fields"});
            if (!c.contains("type") || !c["type"].is_string())
                _context.Fail("a component needs a \"type\" name");
            const std::string typeName = c["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) _context.Fail("unknown component type \"" + typeName + "\"");
            // RegisterComponent leaves add empty for types it cannot construct.
            if (!type->add) _context.Fail("component type \"" + typeName + "\" is abstract");
            if (c.contains("fields") && !c["fields"].is_object())
                _context.FailExpected("an object of fields", c["fields"]);
            if (c.contains("enabled") && !c["enabled"].is_boolean())
                _context.FailExpected("a bool for \"enabled\"", c["enabled"]);
            Component& added = type->add(object);
            if (c.contains("enabled")) added.SetEnabled(c["enabled"].get<bool>());
            // A Ref lets LoadFields notice a component that has gone by then. A null fields
            // pointer marks an entry with nothing to load.
            _pending.push_back(
                {Ref<Component>(added), type, c.contains("fields") ? &c["fields"] : nullptr, path});
        });
    }
}

// Runs once the hierarchy is complete, and sets path and owner again for each queued component
// because Build left the context at the last object it visited.
void ObjectBuilder::LoadFields() {
    for (const Pending& p : _pending) {
        Component* component = p.component.get();
        if (!component || !p.fields) continue;
        _context.SetObjectPath(p.path);
        // Event fields record their wirings under this owner; it is cleared at the end so that
        // later loads are not attributed to the last component.
        _context.SetOwner(component);
        // Field loaders cast this void pointer straight back to the registered type, so it must
        // come from self, which adjusts the address, and not from the Component pointer.
        void* self = p.type->self(*component);
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            _context.Attempt([&] {
                LoadContext::FieldScope typeScope(_context, p.type->name);
                LoadContext::FieldScope fieldScope(_context, it.key());
                const FieldInfo* field = p.type->FindField(it.key());
                if (!field) _context.Fail("unknown field");
                field->load(self, it.value(), _context);
            });
        }
    }
    _context.SetOwner(nullptr);
}

// Walks live objects instead of _pending, so components that came with a template clone are
// checked too.
void ObjectBuilder::CheckData() {
    for (GameObject* root : _roots) {
        if (!root->IsAlive()) continue;
        root->ForEachInHierarchy(
            [&](GameObject& object) {
                for (const auto& component : object.components()) {
                    if (!component->IsAlive()) continue;
                    DataFaults faults;
                    component->CheckData(faults);
                    for (const DataFault& fault : faults)
                        _context.Attempt([&] {
                            // The path comes from the live hierarchy, since an object inside a
                            // clone has no JSON entry whose path could be used.
                            throw ContentError(_context.file(), ObjectPath(object), fault.field,
                                               fault.message);
                        });
                }
            },
            true);
    }
}

}  // namespace engine
