#pragma once

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/media/material.hpp"
#include "engine/media/primitive_mesh.hpp"

namespace engine {

void RegisterEngineComponents();

// Draws a primitive mesh with one material. Like the engines we imitate, `sharedMaterial` is
// the material as authored and possibly used by other renderers, while the first call of
// `material()` gives this renderer its own copy to change freely.
class Renderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Scales the unit mesh in local space, for content that needs a box other than 1 m.
    Vector3 meshScale = Vector3::one();
    Vector3 meshCenter;  // local offset of the mesh's centre

    const MaterialHandle& sharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialHandle material);
    // This renderer's own material: a copy of the shared one made on first access (a white
    // default when there was none), used by this renderer from then on.
    const MaterialHandle& material();
    // Uses `material` as it is, shared with whoever else holds it.
    void SetMaterial(MaterialHandle material);
    // Whether `material()` has made this renderer's own copy and it is still in use.
    bool hasInstanceMaterial() const { return _material && _material == _instance; }

    // Local box of the mesh, before the transform.
    Bounds localBounds() const;
    // World-space box around the mesh after the transform's rotation, lossy scale and position.
    Bounds bounds() const;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterEngineComponents();  // content sets the authored material

    MaterialHandle _material;
    MaterialHandle _instance;
};

}  // namespace engine
