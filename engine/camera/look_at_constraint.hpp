#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Transform;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

// Turns its object, after every update of the frame, so that its forward axis points at the
// weighted average position of its sources. Destroyed sources and non-positive weights do not
// count; with nothing left to look at, the object keeps its rotation.
class LookAtConstraint : public Component {
public:
    bool constraintActive = true;
    float weight = 1.0f;           // 0 leaves the rotation at rest, 1 aims fully
    Vector3 rotationAtRest;        // world Euler degrees blended from when weight < 1
    Vector3 rotationOffset;        // Euler degrees applied after aiming, for models not facing +z
    float roll = 0.0f;             // degrees about the aim axis
    Ref<Transform> worldUpObject;  // its up axis is the up of the aim when set

    int sourceCount() const { return static_cast<int>(_sources.size()); }
    // Appends a source and returns its index.
    int AddSource(ConstraintSource source);
    // Removes the source at index; an index out of range changes nothing and logs a warning.
    void RemoveSource(int index);
    // The source at index; an empty source when the index is out of range.
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    const std::vector<ConstraintSource>& sources() const { return _sources; }
    void SetSources(std::vector<ConstraintSource> sources) { _sources = std::move(sources); }

    void LateUpdate() override;
    // Applies the constraint once now; returns whether the rotation was set.
    bool Apply();

private:
    std::vector<ConstraintSource> _sources;
};

}  // namespace engine
