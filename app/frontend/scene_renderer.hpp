#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/frontend/camera_matrices.hpp"
#include "app/frontend/draw_batches.hpp"
#include "app/frontend/stack_bundles.hpp"
#include "engine/math/color.hpp"
#include "engine/media/primitive_mesh.hpp"

namespace engine {
class Renderer;
}

namespace app::frontend {

// Draws the loaded scenes' renderers as lit primitive meshes, one instanced call per mesh kind,
// with a blob shadow under each standing or floating object, and their particle emitters as
// camera-facing squares. Needs a current OpenGL 3.3 or OpenGL ES 3.0 context (`gles`); owns
// its GPU objects.
class SceneRenderer {
public:
    explicit SceneRenderer(bool gles);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Empty when the shaders built; otherwise the compiler's complaint.
    const std::string& error() const { return _error; }

    void Draw(const CameraMatrices& camera, int width, int height);

private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    static constexpr int kMeshKinds = static_cast<int>(engine::PrimitiveMesh::None);

    // What the stack bundling needs of an opaque renderer; the rest is worked out only for
    // what is drawn.
    struct SolidPiece {
        const engine::Renderer* renderer;
        engine::PrimitiveMesh mesh;
        engine::Color color;
        StackPiece stack;
    };

    // Every opaque renderer as a piece; blended ones in the view go to `blended`.
    std::vector<SolidPiece> CollectSolids(const CameraMatrices& camera, std::vector<DrawItem>& blended) const;
    void DrawRenderers(const CameraMatrices& camera);
    void DrawBatches(const std::vector<DrawItem>& items, const std::vector<DrawBatch>& batches);
    void DrawShadows(const CameraMatrices& camera, const std::vector<BlobShadow>& shadows);
    void DrawParticles(const CameraMatrices& camera, int width, int height);

    std::string _error;
    std::vector<StackPiece> _bundledPieces;
    std::vector<StackDraw> _bundles;
    uint32_t _meshProgram = 0;
    uint32_t _particleProgram = 0;
    std::array<GpuMesh, kMeshKinds> _meshes{};
    uint32_t _particleVao = 0, _particleVbo = 0;
    uint32_t _instanceVbo = 0;  // every mesh instance of the frame, refilled each frame
    uint32_t _shadowProgram = 0;
    uint32_t _quadVbo = 0;  // the unit square under shadows and particles
    uint32_t _shadowVao = 0, _shadowVbo = 0;
};

}  // namespace app::frontend
