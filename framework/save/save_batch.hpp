#pragma once

#include "framework/save/isave_system.hpp"

namespace Quorvanta::Lite::Utils {

// Holds a store's writes back for one scope, so the changes of one game action land in a single
// write: a crash between two of its writes would otherwise keep half of the action (a find taken
// from the list but not yet on the belt). The held write happens when the scope ends.
class SaveBatch {
public:
    explicit SaveBatch(ISaveSystem* store);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    ISaveSystem* _store;
};

}  // namespace Quorvanta::Lite::Utils
