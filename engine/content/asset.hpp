#pragma once

#include <string>

#include "engine/content/data_fault.hpp"

#include "engine/core/object.hpp"

namespace engine {

// A data asset (catalogue, settings) loaded from a content file. The content store owns
// each one for the engine's life; everything else holds a Ref or a plain pointer.
class Asset : public Object {
public:
    // The content path it was loaded from, e.g. "Catalogues/ItemDatabase".
    const std::string& path() const { return _path; }

    // Runs once its fields are loaded (build lookup tables here).
    virtual void OnLoaded() {}

    // The game's own rules for this asset's data, checked by the content check.
    virtual void CheckData(DataFaults& /*faults*/) const {}

private:
    friend class ContentStore;
    std::string _path;
};

}  // namespace engine
