#pragma once

#include <array>
#include <optional>
#include <vector>

#include "app/frontend/matrix4.hpp"
#include "engine/math/vector3.hpp"
#include "engine/media/primitive_mesh.hpp"

namespace app::frontend {

// One mesh to draw, as the instanced shader reads it: the model matrix (column-major), the
// normal matrix's three columns (each padded to four floats) and the colour.
struct MeshInstance {
    std::array<float, 16> model;
    std::array<float, 12> normal;
    std::array<float, 4> color;
};

struct DrawItem {
    int mesh = 0;
    bool mirrored = false;  // the model flips handedness: drawn with the other winding
    float depth = 0;        // distance along the view, for blended items
    MeshInstance instance;
};

// A run of items one instanced draw call covers.
struct DrawBatch {
    int mesh;
    bool mirrored;
    size_t first, count;
};

// Opaque items: ordered by mesh and winding so each pair is one draw call, whatever their
// order in the scene.
std::vector<DrawBatch> BatchOpaque(std::vector<DrawItem>& items);
// Blended items: ordered far to near, and only neighbours of one mesh and winding share a
// call, so the blending order stays right.
std::vector<DrawBatch> BatchBlended(std::vector<DrawItem>& items);

// Whether a sphere lies wholly outside the view of a view-projection matrix (OpenGL clip
// space): such an object need not be drawn.
bool OutsideView(const Matrix4& viewProjection, engine::Vector3 centre, float radius);

// A soft dark ellipse on the ground under an object.
struct BlobShadow {
    engine::Vector3 centre;  // on the ground
    float radiusX, radiusZ;
    float alpha;
};

// The shadow of a renderer whose mesh spans `worldMin` to `worldMax`: none for planes, for
// flat things lying on the ground (pads, beds) or wide ones (walls, the ground); wider and
// fainter the higher the object floats.
std::optional<BlobShadow> BlobShadowFor(engine::PrimitiveMesh mesh, engine::Vector3 worldMin,
                                        engine::Vector3 worldMax, float groundY = 0.0f);

// Shadows whose centres share a ground cell of `cell` metres become one, as wide and as dark
// as the largest of them: a stack or a pile darkens the ground once, not once per piece.
std::vector<BlobShadow> MergeShadows(const std::vector<BlobShadow>& shadows, float cell = 0.5f);

}  // namespace app::frontend
