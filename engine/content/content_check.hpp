#pragma once

#include <filesystem>
#include <vector>

#include "engine/content/content_error.hpp"

namespace engine {

// Loads every scene, template and asset of a content folder (build.json, Scenes/,
// Templates/, Catalogues/, Resources/), resolving every reference and wiring, and returns
// every fault found. Runs its own engine, so none may be running; scenes are built but
// never woken, installed or injected, so no game behaviour runs.
std::vector<ContentError> CheckContent(const std::filesystem::path& root);

}  // namespace engine
