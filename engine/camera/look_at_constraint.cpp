/*
 * Keeps a list of weighted sources and, in LateUpdate, turns the object towards their average
 * position. Apply does the work in order: average, aim, roll, offset, then blend from the rest
 * rotation. It returns false before touching the rotation when the constraint is off, no source
 * counts or the target is too close.
 */
#include "engine/camera/look_at_constraint.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"

namespace engine {

int LookAtConstraint::AddSource(ConstraintSource source) {
    _sources.push_back(std::move(source));
    return sourceCount() - 1;
}

void LookAtConstraint::RemoveSource(int index) {
    if (index < 0 || index >= sourceCount()) {
        Log::Warning("LookAtConstraint on " + name() + ": no source at index " + std::to_string(index));
        return;
    }
    _sources.erase(_sources.begin() + index);
}

ConstraintSource LookAtConstraint::GetSource(int index) const {
    if (index < 0 || index >= sourceCount()) return {};
    return _sources[static_cast<size_t>(index)];
}

void LookAtConstraint::SetSource(int index, ConstraintSource source) {
    if (index < 0 || index >= sourceCount()) {
        Log::Warning("LookAtConstraint on " + name() + ": no source at index " + std::to_string(index));
        return;
    }
    _sources[static_cast<size_t>(index)] = std::move(source);
}

void LookAtConstraint::LateUpdate() {
    Apply();
}

bool LookAtConstraint::Apply() {
    if (!constraintActive) return false;
    Vector3 sum;
    float total = 0.0f;
    for (const ConstraintSource& s : _sources) {
        const Transform* source = s.sourceTransform.get();
        // Written as !(weight > 0) so that NaN is rejected too; one infinite weight would spoil
        // the whole average.
        if (!source || !(s.weight > 0.0f) || !std::isfinite(s.weight)) continue;
        sum += source->position() * s.weight;
        total += s.weight;
    }
    if (!(total > 0.0f)) return false;
    Transform& own = transform();
    // Sources at x = 0 and x = 4 with weights 1 and 3 give sum 12, total 4 and a target at x = 3.
    const Vector3 direction = sum / total - own.position();
    // Closer than 1e-5 units there is no usable direction to aim along.
    if (direction.sqrMagnitude() < 1e-10f) return false;
    const Vector3 up = worldUpObject ? worldUpObject->up() : Vector3::up();
    Quaternion aim = Quaternion::LookRotation(direction, up);
    if (roll != 0.0f) aim = aim * Quaternion::AngleAxis(roll, Vector3::forward());
    aim = aim * Quaternion::Euler(rotationOffset);
    // NaN counts as 0, which still sets the rotation, to rotationAtRest.
    const float w = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight);
    own.SetRotation(w >= 1.0f ? aim : Quaternion::Slerp(Quaternion::Euler(rotationAtRest), aim, w));
    return true;
}

}  // namespace engine
