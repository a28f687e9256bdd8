/*
 * Holds one current material handle, either assigned from outside or a private copy made on
 * demand, and derives the renderer's local and world boxes from mesh, scale, centre and transform.
 * While enabled, the renderer is listed in the current Drawables, if there is one.
 */
#include "engine/media/renderer.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/media/drawables.hpp"

namespace engine {

void Renderer::SetSharedMaterial(MaterialHandle material) {
    _material = std::move(material);
}

void Renderer::SetMaterial(MaterialHandle material) {
    _material = std::move(material);
}

const MaterialHandle& Renderer::material() {
    // Setting another handle makes _material differ from _instance, so the next call copies again.
    // Without a set in between, calls return the same copy and the suffix is added once.
    if (!hasInstanceMaterial()) {
        Material copy = _material ? *_material : Material{};
        copy.name += " (Instance)";
        _instance = MakeMaterial(std::move(copy));
        _material = _instance;
    }
    return _material;
}

Bounds Renderer::localBounds() const {
    return Bounds(meshCenter, Vector3::Scale(PrimitiveMeshSize(mesh), meshScale));
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    const Transform& t = transform();
    // A mirrored object has a negative scale, and extents must stay positive for the sums below.
    const Vector3 scaled = Vector3::Scale(local.extents, Bounds::Abs(t.lossyScale()));
    // World extents of a rotated box: each world axis gathers the absolute projections of
    // the three scaled local axes.
    const Quaternion q = t.rotation();
    const Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    // A unit box turned 45 degrees about y gets x = 0.707 * 0.5 + 0.707 * 0.5 = 0.707, while y
    // stays 0.5.
    const Vector3 extents{
        std::fabs(ax.x) * scaled.x + std::fabs(ay.x) * scaled.y + std::fabs(az.x) * scaled.z,
        std::fabs(ax.y) * scaled.x + std::fabs(ay.y) * scaled.y + std::fabs(az.y) * scaled.z,
        std::fabs(ax.z) * scaled.x + std::fabs(ay.z) * scaled.y + std::fabs(az.z) * scaled.z,
    };
    Bounds world;
    world.center = t.TransformPoint(local.center);
    world.extents = extents;
    return world;
}

void Renderer::OnEnable() {
    if (Drawables* drawables = Drawables::Current()) drawables->renderers.Add(*this);
}

void Renderer::OnDisable() {
    if (Drawables* drawables = Drawables::Current()) drawables->renderers.Remove(*this);
}

}  // namespace engine
