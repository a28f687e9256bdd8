#include "framework/save/save_batch.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace Quorvanta::Lite::Utils {

SaveBatch::SaveBatch(ISaveSystem* store) : _store(store) {
    if (_store) _store->BeginBatch();
}

SaveBatch::~SaveBatch() {
    if (!_store) return;
    // A destructor cannot pass the failure on; the values stay in memory for the next write.
    try {
        _store->EndBatch();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Saving failed: ") + e.what());
    }
}

}  // namespace Quorvanta::Lite::Utils
