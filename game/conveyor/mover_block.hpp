#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/transform.hpp"
#include "game/conveyor/base_conveyor_block.hpp"
#include "game/conveyor/gizmo_line.hpp"

// Carries an item along a polyline of waypoints; every segment gets an equal share of the
// progress, whatever its length.
class MoverBlock : public BaseConveyorBlock {
    TROWEL_REFLECTED;

public:
    float GetUnitDuration() const override { return _length; }
    void Process(float progress, ConveyorTransportable& item) override;

    // Editor steps: run on every edit of the block, and the "Recalculate" button.
    void OnValidate();
    void Recalculate();
    void EnsureWaypoints();
    // Ten segments from red at the start of the path to green at its end, one unit up.
    std::vector<GizmoLine> GetGizmoLines() const;

    // Content faults, each naming its field; empty when the block can place items.
    std::vector<std::string> Validate() const;

    float length() const { return _length; }
    bool flip() const { return _flip; }
    void SetFlip(bool flip) { _flip = flip; }
    const std::vector<engine::Ref<engine::Transform>>& waypoints() const { return _waypoints; }
    void SetWaypoints(std::vector<engine::Ref<engine::Transform>> waypoints) {
        _waypoints = std::move(waypoints);
    }

private:
    bool CanPlaceItems() const;
    engine::Vector3 GetPositionAt(float progress) const;
    float GetLength() const;
    engine::Transform& CreateChild(const std::string& name, engine::Transform& parent, engine::Vector3 local);

    float _length = 0;
    bool _flip = false;
    std::vector<engine::Ref<engine::Transform>> _waypoints;
    bool _faultReported = false;
};
