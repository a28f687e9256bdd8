/*
 * Turns content files into templates, assets and scene objects. Each load normalises its path and
 * reads the JSON, then builds through a LoadContext that knows which file, object and field a
 * fault belongs to. Templates and assets are cached under the normalised path; a load that throws
 * drops its cache entry and marks the path broken, so later references fail at once. Scenes are
 * built afresh on each call. With a sink set, the contexts collect faults there instead of
 * stopping at the first.
 */
#include "engine/content/content_store.hpp"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "engine/content/asset_registry.hpp"
#include "engine/content/data_fault.hpp"
#include "engine/content/load_context.hpp"
#include "engine/content/object_builder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/regular_file.hpp"

namespace engine {
namespace {

// Whether the brackets open at any point, strings and comments left out, stay within
// `limit`: a bound from above on how deep the parser's values nest.
bool OpenBracketsAtMost(std::string_view text, int limit) {
    // Comments must be skipped as the parser does, because ReadFile lets it accept them.
    int open = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // A comment on the last line has no line break; min turns npos into the end of the
            // text.
            i = std::min(text.find_first_of("\n\r", i), text.size());
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[" passes and the third "[" returns false.
            if (++open > limit) return false;
        } else if ((c == ']' || c == '}') && open > 0) {
            // Stray closing brackets never take the count below zero, which would hide depth that
            // follows.
            --open;
        }
    }
    return true;
}

}  // namespace

ContentStore::ContentStore(Engine& engine) : _engine(engine), _root(Application::contentDirectory()) {}

ContentStore::~ContentStore() = default;

// Template objects live in the engine's scene and must be destroyed explicitly, while clearing
// _assets frees the assets it owns. Pointers handed out earlier by LoadTemplate and LoadAsset are
// invalid afterwards.
void ContentStore::SetRoot(std::filesystem::path root) {
    _root = std::move(root);
    for (auto& [path, ref] : _templateCache)
        if (GameObject* go = ref.get()) _engine.DestroyImmediate(*go);
    _templateCache.clear();
    _assets.clear();
    _broken.clear();
}

std::string ContentStore::Normalize(const std::string& path, const LoadContext* from) {
    std::string p = path;
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    // Does not return: the fault is reported against the referring file when there is one,
    // otherwise against the path itself.
    auto fail = [&](const std::string& why) {
        if (from) from->Fail("bad content path \"" + path + "\": " + why);
        throw ContentError(path, "", "", "bad content path: " + why);
    };
    if (p.empty()) fail("empty");
    if (p.front() == '/' || p.find('\\') != std::string::npos)
        fail("paths are relative to the content folder");
    // Whole path parts are compared, so "Items/a..b" passes and "Items/../b" fails.
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") fail("paths may not leave the content folder");
    return p;
}

bool ContentStore::Exists(const std::string& path) const {
    // With an error code, a file system failure reads as "does not exist" instead of throwing. The
    // path must already be normalised.
    std::error_code ec;
    return std::filesystem::is_regular_file(_root / (path + ".json"), ec);
}

Json ContentStore::ReadFile(const std::string& path) const {
    const std::string file = path + ".json";
    try {
        RequireRegularFileOrNothing((_root / file).string());
    } catch (const NotARegularFile& e) {
        throw ContentError(file, "", "", e.what());
    }
    std::ifstream in(_root / file, std::ios::binary);
    if (!in) throw ContentError(file, "", "", "file not found in " + _root.string());
    // Parsed from memory: the stream reader costs about as much as the parsing itself.
    std::string bytes;
    in.seekg(0, std::ios::end);
    // An empty file, or one whose size cannot be told, leaves no bytes, and the parser reports
    // that as malformed.
    if (const std::streamoff size = in.tellg(); size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        // Keeps only what was really read, in case the file came up shorter than its measured
        // size.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    bool tooDeep = false;
    const Json::parser_callback_t depthLimit = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxJsonDepth) tooDeep = true;
        // Returning false only discards values and does not stop the parser, hence the flag that
        // is tested after parsing.
        return !tooDeep;
    };
    Json parsed;
    try {
        // The depth check rides on a per-value callback; only a file that might be too deep pays for it.
        if (OpenBracketsAtMost(bytes, kMaxJsonDepth))
            parsed = Json::parse(bytes, nullptr, true, true);
        else
            parsed = Json::parse(bytes, depthLimit, true, true);
    } catch (const Json::exception& e) {
        // Syntax errors and numbers out of range alike.
        throw ContentError(file, "", "", std::string("malformed JSON: ") + e.what());
    }
    if (tooDeep)
        throw ContentError(file, "", "",
                           "values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return parsed;
}

Scene& ContentStore::templateScene() {
    if (!_templates) {
        // Made active-neutral: creating a scene does not change the active one.
        _templates = &_engine.CreateScene("Templates");
        _templates->SetInert(true);
    }
    return *_templates;
}

// Tries the cache, then the file. The root is cached between building the objects and loading
// their fields, and any ContentError undoes the load.
GameObject* ContentStore::LoadTemplate(const std::string& path, const LoadContext* from) {
    const std::string key = Normalize(path, from);
    if (auto it = _templateCache.find(key); it != _templateCache.end()) {
        // The Ref is empty once the cached root has been destroyed; the template is then loaded
        // again.
        if (GameObject* root = it->second.get()) return root;
        _templateCache.erase(it);
    }
    if (!Exists(key)) return nullptr;
    // Only a referring file fails here; a direct call goes on and tries the file again.
    if (_broken.count(key) && from) from->Fail("template \"" + key + "\" could not be loaded");
    // A template is not cached while its objects are being built, so one that contains itself
    // arrives here. If A holds B and B holds A, the message reads "A.json -> B.json -> A.json".
    if (std::find(_building.begin(), _building.end(), key) != _building.end()) {
        std::string chain;
        for (auto it = std::find(_building.begin(), _building.end(), key); it != _building.end(); ++it)
            chain += *it + ".json -> ";
        const std::string message = "template cycle: " + chain + key + ".json";
        if (from) from->Fail(message);
        throw ContentError(key + ".json", "", "", message);
    }
    // _building holds the enclosing templates, so with a limit of 8 the ninth level is refused.
    if (static_cast<int>(_building.size()) >= kMaxTemplateNesting) {
        std::string chain;
        for (const std::string& outer : _building) chain += outer + ".json -> ";
        const std::string message = "templates nest deeper than " + std::to_string(kMaxTemplateNesting) +
                                    " levels: " + chain + key + ".json";
        if (from) from->Fail(message);
        throw ContentError(key + ".json", "", "", message);
    }
    const std::string file = key + ".json";
    LoadContext context(this, file);
    context.SetSink(_sink);
    Json json;
    try {
        json = ReadFile(key);
    } catch (const ContentError&) {
        _broken.insert(key);
        throw;
    }
    Scene& scene = templateScene();
    ObjectBuilder builder(*this, scene, context);
    GameObject* root = nullptr;
    try {
        const std::string stem = std::filesystem::path(key).filename().string();
        _building.push_back(key);
        try {
            root = builder.Build(json, nullptr, "", stem);
        } catch (...) {
            // Popped for every kind of exception; a key left behind would make the next load look
            // like a cycle.
            _building.pop_back();
            throw;
        }
        _building.pop_back();
        // Cached before the fields load, so a field that names this same template finds the root
        // instead of loading it again.
        _templateCache[key] = Ref<GameObject>(root);
        builder.LoadFields();
        builder.CheckData();
    } catch (const ContentError&) {
        _broken.insert(key);
        _templateCache.erase(key);
        // Objects already made would otherwise stay in the template scene for good.
        for (GameObject* made : builder.roots())
            if (made->IsAlive()) _engine.DestroyImmediate(*made);
        throw;
    }
    return root;
}

// The store keeps ownership and returns a plain pointer. A missing file gives null, while a file
// that is present but faulty throws or reports to the sink.
Asset* ContentStore::LoadAsset(const std::string& path, const LoadContext* from) {
    const std::string key = Normalize(path, from);
    if (auto it = _assets.find(key); it != _assets.end()) return it->second.get();
    if (!Exists(key)) return nullptr;
    if (_broken.count(key) && from) from->Fail("asset \"" + key + "\" could not be loaded");
    const std::string file = key + ".json";
    LoadContext context(this, file);
    context.SetSink(_sink);
    try {
        const Json json = ReadFile(key);
        if (!json.is_object()) context.FailExpected("an asset ({\"type\": ..., \"fields\": {...}})", json);
        context.CheckKeys(json, {"type", "fields"});
        if (!json.contains("type") || !json["type"].is_string())
            context.Fail("an asset needs a \"type\" name");
        const std::string typeName = json["type"].get<std::string>();
        const AssetType* type = AssetRegistry::Instance().Find(typeName);
        // Fail does not return, so type is valid from here on.
        if (!type) context.Fail("unknown asset type \"" + typeName + "\"");
        if (json.contains("fields") && !json["fields"].is_object())
            context.FailExpected("an object of fields", json["fields"]);
        std::unique_ptr<Asset> made = type->create();
        made->SetName(std::filesystem::path(key).filename().string());
        made->_path = key;
        Asset& asset = *made;
        // Cached before its fields so that assets may refer to each other in a cycle.
        _assets[key] = std::move(made);
        // The field loaders work on an untyped pointer; the type's own function derives it from
        // the Asset.
        void* self = type->self(asset);
        if (json.contains("fields")) {
            for (auto it = json["fields"].begin(); it != json["fields"].end(); ++it) {
                // Each field is attempted by itself, so with a sink one bad field does not hide
                // faults in the others.
                context.Attempt([&] {
                    LoadContext::FieldScope typeScope(context, typeName);
                    LoadContext::FieldScope fieldScope(context, it.key());
                    const FieldInfo* field = type->FindField(it.key());
                    if (!field) context.Fail("unknown field");
                    field->load(self, it.value(), context);
                });
            }
        }
        // Runs before CheckData, so the checks can use the lookup tables built here.
        asset.OnLoaded();
        DataFaults faults;
        asset.CheckData(faults);
        // Rule faults are thrown inside Attempt to take the same route as loading faults.
        for (const DataFault& fault : faults)
            context.Attempt([&] { throw ContentError(file, "", fault.field, fault.message); });
        return &asset;
    } catch (const ContentError&) {
        _broken.insert(key);
        _assets.erase(key);
        throw;
    }
}

// Unlike the other loads, a missing file throws, nothing is cached and there is no clean-up:
// objects built before a throw stay in the scene for the caller to deal with.
std::vector<GameObject*> ContentStore::BuildScene(const std::string& path, Scene& scene, const Json* parsed) {
    const std::string key = Normalize(path, nullptr);
    // Declared outside the if because parsed may point to it until the function ends.
    Json read;
    if (!parsed) {
        read = ReadFile(key);
        parsed = &read;
    }
    LoadContext context(this, key + ".json");
    context.SetSink(_sink);
    ObjectBuilder builder(*this, scene, context);
    if (!parsed->is_object()) context.FailExpected("a scene ({\"objects\": [...]})", *parsed);
    context.CheckKeys(*parsed, {"objects"});
    // A scene without "objects" is valid and builds nothing.
    if (parsed->contains("objects")) {
        const Json& objects = (*parsed)["objects"];
        if (!objects.is_array()) {
            LoadContext::FieldScope scope(context, "objects");
            context.FailExpected("a list of objects", objects);
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            context.Attempt([&] {
                if (!objects[i].is_object()) {
                    LoadContext::FieldScope scope(context, "objects");
                    LoadContext::FieldScope item(context, i);
                    context.FailExpected("an object", objects[i]);
                }
                builder.Build(objects[i], nullptr, "");
            });
            // A failed build may leave its path set; later faults must not be blamed on that
            // object.
            context.SetObjectPath("");
        }
    }
    // Waits until all objects have been attempted, so a field may refer to one further down the
    // file.
    builder.LoadFields();
    builder.CheckData();
    return builder.roots();
}

}  // namespace engine
