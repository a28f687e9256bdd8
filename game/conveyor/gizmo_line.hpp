#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

// A coloured line an editor view draws over a selected object.
struct GizmoLine {
    engine::Vector3 from;
    engine::Vector3 to;
    engine::Color color;
};
