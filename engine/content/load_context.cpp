/*
 * Tracks where the loader is in a file and turns the references written there into objects,
 * components and assets. FieldScope objects keep a stack of field names, which Fail joins into a
 * path and throws along with the file and object path. Resolve handles the written forms of a
 * reference: scene paths go to FindObject, while templates and assets are asked of the
 * ContentStore. Roots have to be set before a scene path can be resolved.
 */
#include "engine/content/load_context.hpp"

#include <algorithm>

#include "engine/content/content_store.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// Keeps the quoted value to 60 characters: 57 of the text plus the three dots.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Keeps empty parts, so "A//B" gives "A", "" and "B", and a trailing slash gives an empty last
// part. FindObject relies on this to reject such paths as malformed.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

LoadContext::LoadContext(ContentStore* store, std::string file) : _store(store), _file(std::move(file)) {}

// Puts a dot before names but not before list indexes: the parts "sources", "[2]" and "weight"
// become "sources[2].weight".
std::string LoadContext::fieldPath() const {
    std::string path;
    for (const auto& part : _field) {
        if (!path.empty() && part.front() != '[') path += '.';
        path += part;
    }
    return path;
}

// Reads the location at the moment of the throw, while the enclosing scopes are still on the
// stack; unwinding then pops them.
void LoadContext::Fail(const std::string& message) const {
    throw ContentError(_file, _objectPath, fieldPath(), message);
}

void LoadContext::FailExpected(const std::string& what, const Json& got) const {
    Fail("expected " + what + ", got " + Shown(got));
}

// The argument has to be a JSON object already, since iterators over other JSON values have no
// keys.
void LoadContext::CheckKeys(const Json& object, std::initializer_list<const char*> allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) Fail("unknown key \"" + it.key() + "\"");
    }
}

LoadContext::FieldScope::FieldScope(LoadContext& context, std::string name) : _context(context) {
    _context._field.push_back(std::move(name));
}

LoadContext::FieldScope::FieldScope(LoadContext& context, size_t index) : _context(context) {
    _context._field.push_back("[" + std::to_string(index) + "]");
}

// Runs during unwinding as well, so after Attempt has caught a fault the path is back to where
// that step began. It pops whatever is last, so scopes have to end in the reverse order of their
// creation.
LoadContext::FieldScope::~FieldScope() {
    _context._field.pop_back();
}

// Walks down one name at a time, from the roots and then through each object's children. Every
// step needs exactly one match. All matches are gathered first, so that duplicate names are
// reported and not settled by picking the first.
GameObject& LoadContext::FindObject(const std::string& path) const {
    if (!_roots) Fail("a data asset cannot reference the scene object \"" + path + "\"");
    const std::vector<std::string> parts = SplitPath(path);
    GameObject* found = nullptr;
    std::string walked;
    for (const std::string& name : parts) {
        if (name.empty()) Fail("malformed object path \"" + path + "\"");
        std::vector<GameObject*> matches;
        if (!found) {
            for (GameObject* root : *_roots)
                if (root->name() == name) matches.push_back(root);
        } else {
            for (Transform* child : found->transform().children())
                if (child->gameObject().name() == name) matches.push_back(&child->gameObject());
        }
        // The part of the path reached so far, so that the message shows which step failed: for
        // "A/B/C" with no B it reads "A/B".
        walked += (walked.empty() ? "" : "/") + name;
        if (matches.empty()) Fail("no object at \"" + path + "\" (nothing named \"" + walked + "\")");
        if (matches.size() > 1)
            Fail("object path \"" + walked + "\" is ambiguous: several objects have that name");
        found = matches.front();
    }
    return *found;
}

ReferenceTarget LoadContext::Resolve(const Json& value) {
    ReferenceTarget target;
    if (value.is_null()) return target;
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const size_t hash = text.find('#');
        // Without a '#' the position is npos and substr returns the whole text.
        const std::string path = text.substr(0, hash);
        target.object = &FindObject(path);
        if (hash == std::string::npos) return target;
        const std::string typeName = text.substr(hash + 1);
        // Handled before the registry lookup because Transform has no entry there; it is taken
        // straight from the object.
        if (typeName == "Transform") {
            target.component = &target.object->transform();
            return target;
        }
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) Fail("unknown component type \"" + typeName + "\" in reference \"" + text + "\"");
        for (const auto& c : target.object->components()) {
            const Component& component = *c;
            // Compares exact types, so naming a registered base type does not find a component of
            // a derived one. Components that are no longer alive are passed over.
            if (component.IsAlive() && std::type_index(typeid(component)) == type->type) {
                target.component = c.get();
                return target;
            }
        }
        Fail("object \"" + path + "\" has no " + typeName + " component");
    }
    // Requiring a single key means an object with anything beside "template" or "asset" falls
    // through to the fault at the end.
    if (value.is_object() && value.size() == 1 && value.contains("template")) {
        const Json& name = value["template"];
        if (!name.is_string()) FailExpected("a template path", name);
        std::string text = name.get<std::string>();
        const size_t hash = text.find('#');
        const std::string path = text.substr(0, hash);
        GameObject* root = _store->LoadTemplate(path, this);
        if (!root) Fail("template file \"" + path + "\" not found");
        target.object = root;
        target.isTemplate = true;
        if (hash != std::string::npos) {
            // A type after the '#' is searched for on the template's root only, not on its
            // children.
            const std::string typeName = text.substr(hash + 1);
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) Fail("unknown component type \"" + typeName + "\" in reference \"" + text + "\"");
            for (const auto& c : root->components()) {
                const Component& component = *c;
                if (component.IsAlive() && std::type_index(typeid(component)) == type->type)
                    target.component = c.get();
            }
            if (!target.component) Fail("template \"" + path + "\" has no " + typeName + " on its root");
        }
        return target;
    }
    if (value.is_object() && value.size() == 1 && value.contains("asset")) {
        const Json& name = value["asset"];
        if (!name.is_string()) FailExpected("an asset path", name);
        Asset* asset = _store->LoadAsset(name.get<std::string>(), this);
        if (!asset) Fail("asset file \"" + name.get<std::string>() + "\" not found");
        target.asset = asset;
        return target;
    }
    FailExpected("a reference (\"Path\", \"Path#Type\", {\"template\": ...} or {\"asset\": ...})", value);
}

}  // namespace engine
