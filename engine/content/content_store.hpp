#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/wiring_table.hpp"
#include "engine/core/engine.hpp"

namespace engine {

class LoadContext;

// The engine's window on the content folder: reads files, keeps templates in an inert
// scene and data assets for the engine's life, and builds scene files into scenes. Paths
// are relative to the content folder and name files without ".json" ("Templates/Items/Bone").
class ContentStore : public Subsystem {
public:
    // Limits that keep a bad file from exhausting the stack: how deeply the values of one file
    // may nest, how deeply objects may nest as children in one file, and how deeply templates
    // may contain instances of other templates.
    static constexpr int kMaxJsonDepth = 128;
    static constexpr int kMaxObjectDepth = 32;
    static constexpr int kMaxTemplateNesting = 8;

    explicit ContentStore(Engine& engine);
    ~ContentStore() override;

    Engine& engine() const { return _engine; }
    const std::filesystem::path& root() const { return _root; }
    // Drops every cached template and asset; later loads read from `root`.
    void SetRoot(std::filesystem::path root);

    bool Exists(const std::string& path) const;
    // Reads `path`.json; a missing file, malformed JSON (a number out of range included) or
    // values nested deeper than kMaxJsonDepth is a ContentError naming it.
    Json ReadFile(const std::string& path) const;

    // The root of a template, loaded on first use; null when the file does not exist.
    GameObject* LoadTemplate(const std::string& path, const LoadContext* from = nullptr);
    // A data asset, loaded on first use; null when the file does not exist.
    Asset* LoadAsset(const std::string& path, const LoadContext* from = nullptr);
    // True when `path` was found but could not be loaded.
    bool IsBroken(const std::string& path) const { return _broken.count(path) > 0; }

    // Builds the objects of a scene file into `scene`, from `parsed` when the file was
    // already read. Holding wakes is the caller's business. Returns the file's roots.
    std::vector<GameObject*> BuildScene(const std::string& path, Scene& scene, const Json* parsed = nullptr);

    Scene& templateScene();
    WiringTable& wirings() { return _wirings; }

    // With a sink, faults are collected there and loading goes on (the content check).
    void SetSink(std::vector<ContentError>* sink) { _sink = sink; }
    std::vector<ContentError>* sink() const { return _sink; }

    // "Templates/A.json" and "Templates/A" name the same file; leaving the folder is a fault.
    static std::string Normalize(const std::string& path, const LoadContext* from);

private:
    Engine& _engine;
    std::filesystem::path _root;
    Scene* _templates = nullptr;
    std::map<std::string, Ref<GameObject>> _templateCache;
    std::map<std::string, std::unique_ptr<Asset>> _assets;
    std::set<std::string> _broken;
    // Templates whose objects are being built, outermost first: an instance of one of them is a cycle.
    std::vector<std::string> _building;
    WiringTable _wirings;
    std::vector<ContentError>* _sink = nullptr;
};

}  // namespace engine
