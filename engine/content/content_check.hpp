#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content_error.hpp"

namespace engine {

// Loads every scene, template and asset of a content folder (build.json, Scenes/,
// Templates/, Catalogues/, Resources/), resolving every reference and wiring, and returns
// every fault found. Runs its own engine, so none may be running; scenes are built but
// never woken, installed or injected, so no game behaviour runs: their bindings are checked
// from what each installer says it binds.
class ContentStore;

// A rule across files (catalogues that must agree), run after everything has loaded; it
// loads what it needs from the store and appends its faults. Adding a name again replaces it.
using ContentRule = std::function<void(ContentStore& store, std::vector<ContentError>& faults)>;
void AddContentRule(const std::string& name, ContentRule rule);

std::vector<ContentError> CheckContent(const std::filesystem::path& root);

}  // namespace engine
