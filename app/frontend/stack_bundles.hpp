#pragma once

#include <cstddef>
#include <vector>

#include "app/frontend/matrix4.hpp"
#include "engine/math/vector3.hpp"

namespace app::frontend {

// One piece of a possible stack, as the scene renderer meets it: pieces of one parent, mesh
// and colour share a `stack`; within it, the same x and z in the parent make a column, and y
// orders the column from the bottom up.
struct StackPiece {
    size_t stack = 0;
    engine::Vector3 local;  // in the parent's space
    float height = 0;       // the piece's own height there

    bool operator==(const StackPiece&) const = default;
};

// How the renderer draws a piece: on its own; as the foot of a bundle reaching up to piece
// `top`; or not at all, because a bundle covers it.
struct StackDraw {
    enum class Kind { Alone, Bundle, Covered };
    Kind kind = Kind::Alone;
    size_t top = 0;
};

// A column of at least `minLayers` pieces lying on each other (each within half its height of
// the one below) keeps its top `keepOnTop` pieces and becomes one bundle under them, so a pile
// of thousands of notes costs a few boxes a column and looks as tall and as wide as before.
std::vector<StackDraw> BundleStacks(const std::vector<StackPiece>& pieces, size_t minLayers,
                                    size_t keepOnTop);

// The bundle's world matrix: the foot's matrix stretched along its own up axis, about its
// centre, until it reaches from the foot's bottom to the top piece's top (`topCentre` is the
// top piece's world centre); `meshHeight` is the unit mesh's height.
Matrix4 BundleMatrix(const Matrix4& foot, engine::Vector3 topCentre, float meshHeight);

}  // namespace app::frontend
