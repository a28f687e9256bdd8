/*
 * Turns a ride progress between 0 and 1 into a position on a polyline of waypoints and puts the
 * item there. Process checks the waypoints before each placement, because the position lookup
 * dereferences them unchecked. The editor steps fill an empty waypoint list and store the path
 * length, which the block reports as its unit duration, so moved waypoints change the timing only
 * after OnValidate or Recalculate has run.
 */
#include "game/conveyor/mover_block.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"

void MoverBlock::Process(float progress, ConveyorTransportable& item) {
    if (!CanPlaceItems()) {
        if (_faultReported) return;
        // Set once and not cleared here, so a broken block logs one error instead of one per call.
        _faultReported = true;
        std::string text = "Mover block ";
        text += name();
        text += " cannot place items: ";
        // front() is valid here: CanPlaceItems fails only for too few or unset waypoints, and
        // Validate adds a fault for each of these.
        text += Validate().front();
        engine::Log::Error(text);
        return;
    }
    item.transform().SetPosition(GetPositionAt(progress));
}

bool MoverBlock::CanPlaceItems() const {
    if (_waypoints.size() < 2) return false;
    return std::all_of(_waypoints.begin(), _waypoints.end(), [](const auto& w) { return bool(w); });
}

std::vector<std::string> MoverBlock::Validate() const {
    std::vector<std::string> faults;
    if (_waypoints.size() < 2) {
        std::string text = "_waypoints: needs at least two waypoints, has ";
        text += std::to_string(_waypoints.size());
        faults.push_back(text);
    }
    for (size_t i = 0; i < _waypoints.size(); ++i) {
        if (_waypoints[i]) continue;
        std::string text = "_waypoints[";
        text += std::to_string(i);
        text += "]: is not set";
        faults.push_back(text);
    }
    return faults;
}

// Needs at least two set waypoints. With three waypoints, progress 0.75 gives x = 1.5, so the item
// lies halfway between the second and the third.
engine::Vector3 MoverBlock::GetPositionAt(float progress) const {
    float p = engine::Mathf::Clamp01(progress);
    if (_flip) p = 1 - p;
    const int segments = static_cast<int>(_waypoints.size()) - 1;
    if (p < 1) {
        const float x = p * static_cast<float>(segments);
        // Rounding may land x on the segment count just below p = 1.
        const int i = std::min(static_cast<int>(std::floor(x)), segments - 1);
        // When the index above was pulled back by one, x - i is 1 and the item lands on the
        // segment's end.
        const float t = engine::Mathf::Clamp01(x - static_cast<float>(i));
        return engine::Vector3::Lerp(_waypoints[static_cast<size_t>(i)]->position(),
                                     _waypoints[static_cast<size_t>(i) + 1]->position(), t);
    }
    return _waypoints.back()->position();
}

float MoverBlock::GetLength() const {
    float length = 0;
    for (size_t i = 1; i < _waypoints.size(); ++i) {
        // A gap adds nothing to the sum, so this also works on a list that Validate rejects; fewer
        // than two waypoints give 0.
        if (!_waypoints[i - 1] || !_waypoints[i]) continue;
        length += engine::Vector3::Distance(_waypoints[i - 1]->position(), _waypoints[i]->position());
    }
    return length;
}

void MoverBlock::OnValidate() {
    EnsureWaypoints();
    _length = GetLength();
}

void MoverBlock::Recalculate() {
    _length = GetLength();
}

void MoverBlock::EnsureWaypoints() {
    // Only an empty list is filled; one with unset entries is left for Validate to report.
    if (!_waypoints.empty()) return;
    engine::Transform* holder = transform().Find("waypoints");
    if (!holder)
        holder = &gameObject().engine().CreateGameObject("waypoints", &gameObject().scene()).transform();
    holder->SetParent(&transform(), false);
    holder->SetLocalPosition(engine::Vector3::zero());
    engine::Transform& start = CreateChild("block start", *holder, {-0.5f, 0, 0});
    engine::Transform& end = CreateChild("block end", *holder, {0.5f, 0, 0});
    _waypoints = {start, end};
}

engine::Transform& MoverBlock::CreateChild(const std::string& name, engine::Transform& parent,
                                           engine::Vector3 local) {
    engine::Transform& child =
        gameObject().engine().CreateGameObject(name, &gameObject().scene()).transform();
    child.SetParent(&parent, false);
    child.SetLocalPosition(local);
    return child;
}

std::vector<GizmoLine> MoverBlock::GetGizmoLines() const {
    std::vector<GizmoLine> lines;
    if (!CanPlaceItems()) return lines;
    // Step k = 3 runs from progress 0.2 to 0.3 in the colour (0.7, 0.3, 0). Since GetPositionAt
    // applies _flip, red marks the end where items enter.
    for (int k = 1; k <= 10; ++k) {
        const float share = static_cast<float>(k) / 10;
        lines.push_back({GetPositionAt(static_cast<float>(k - 1) / 10) + engine::Vector3::up(),
                         GetPositionAt(share) + engine::Vector3::up(),
                         engine::Color(1 - share, share, 0, 1)});
    }
    return lines;
}

TROWEL_COMPONENT(MoverBlock, "MoverBlock", TROWEL_BASE(BaseConveyorBlock), TROWEL_FIELD(_length),
                 TROWEL_FIELD(_flip), TROWEL_FIELD(_waypoints), TROWEL_METHOD(Recalculate))
