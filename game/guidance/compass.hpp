#pragma once

#include "engine/camera/look_at_constraint.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

class GPS;
class GPSDestination;

// An arrow that points at the current destination and shows only while there is one.
class Compass : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> compassGraphics;
    engine::Ref<engine::LookAtConstraint> lookAtConstraint;

    void Construct(GPS* gps);
    void OnGPSDestinationChanged(GPSDestination* destination);
    void RemoveSources();

private:
    void SetGraphicsVisible(bool visible);

    engine::Ref<GPS> _gps;
};
