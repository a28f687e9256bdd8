#pragma once

namespace Quorvanta::GameName {

// Teaches the content check the catalogues' rules that span files: every level's
// collectable and finds exist in the item catalogue.
void AddCatalogueRules();

}  // namespace Quorvanta::GameName
