/*
 * Draws a frame with OpenGL: opaque meshes first, then blob shadows, translucent meshes and last
 * the particles, so that whatever blends finds the opaque depth already written. The constructor
 * builds the programs and vertex layouts once, and Draw runs the passes. Opaque renderers become
 * pieces, tall columns of like pieces are replaced by bundles, and what is in view becomes items
 * grouped into batches, each drawn with one instanced call. The passes put back the blend and
 * depth-mask state they change, and the next ones count on that.
 */
#include "app/frontend/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "app/frontend/draw_batches.hpp"
#include "app/frontend/gl.hpp"
#include "app/frontend/mesh_builder.hpp"
#include "app/frontend/shaders.hpp"
#include "app/frontend/stack_bundles.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/drawables.hpp"
#include "engine/media/particle_emitter.hpp"
#include "engine/media/renderer.hpp"

namespace app::frontend {
namespace {

// Points from the scene towards the light. DrawRenderers normalizes it, so only its direction
// counts.
constexpr engine::Vector3 kTowardsLight{0.35f, 0.85f, -0.4f};
constexpr float kAmbient = 0.35f;

// Compiles one stage and appends the driver's log to error when that fails. The handle is returned
// either way, so Link can carry on and delete it on a single path; the text in error is the only
// sign of failure.
uint32_t Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += log;
    }
    return shader;
}

// Logs from both stages and from linking gather in one string. The constructor passes _error for
// all three programs, so one bad shader is enough to make Draw stop after clearing.
uint32_t Link(const char* vertex, const char* fragment, bool gles, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, shaders::Source(vertex, gles).c_str(), error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, shaders::Source(fragment, gles).c_str(), error);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so this only marks them; GL frees them when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error += log;
    }
    return program;
}

// One particle as it lies in the vertex buffer. The constructor reads 3 floats from x, 4 from r
// and 1 from size, so the order within each group must stay and a new field needs its own
// attribute.
struct ParticleInstance {
    float x, y, z;
    float r, g, b, a;
    float size;
};

// The mesh's axis-aligned bounds in the world: its unit size carried through the model matrix.
void WorldBounds(const Matrix4& model, engine::Vector3 size, engine::Vector3& min, engine::Vector3& max) {
    const engine::Vector3 centre{model[3][0], model[3][1], model[3][2]};
    engine::Vector3 half;
    for (int row = 0; row < 3; ++row) {
        // A column of the model is one of the mesh's axes in the world, and the absolute parts add
        // up to the reach of the turned box. A unit cube turned 45 degrees about y reaches 0.354 +
        // 0.354 = 0.707 along x.
        float extent = 0;
        extent += std::fabs(model[0][row]) * size.x * 0.5f;
        extent += std::fabs(model[1][row]) * size.y * 0.5f;
        extent += std::fabs(model[2][row]) * size.z * 0.5f;
        (row == 0 ? half.x : row == 1 ? half.y : half.z) = extent;
    }
    min = centre - half;
    max = centre + half;
}

// Packs model, normal matrix and colour into the layout that the attributes in DrawBatches read.
MeshInstance Instance(const Matrix4& model, engine::Color color) {
    MeshInstance instance;
    std::copy_n(Floats(model), instance.model.size(), instance.model.begin());
    const Matrix4 normal = NormalMatrix(model);
    // The normal matrix is kept as three columns of four floats, so each fills one four-float
    // attribute, with 0 as padding. Column 1, row 2 lands at index 6.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            instance.normal[static_cast<size_t>(c * 4 + r)] = r < 3 ? normal[c][r] : 0.0f;
    instance.color = {color.r, color.g, color.b, color.a};
    return instance;
}

// Applied from right to left: the mesh is scaled, moved by meshCenter and then placed by the
// transform. So meshCenter is stretched by the transform's scale but not by meshScale, and the
// last column of the result is the mesh's centre in the world.
Matrix4 RendererModel(const engine::Renderer& r) {
    const engine::Transform& t = r.transform();
    return ModelMatrix(t.position(), t.rotation(), t.lossyScale()) * TranslationMatrix(r.meshCenter) *
           ScaleMatrix(r.meshScale);
}

// Fills in all that opaque drawing uses. The depth is left to CollectSolids, which sets it for
// blended items.
DrawItem ItemFor(const Matrix4& model, engine::PrimitiveMesh mesh, engine::Color color) {
    DrawItem item;
    // The enum value doubles as the index into _meshes.
    item.mesh = static_cast<int>(mesh);
    // The view mirrors z (see camera_matrices.hpp); a mirroring model turns it back.
    item.mirrored = Determinant3(model) < 0;
    item.instance = Instance(model, color);
    return item;
}

// A colour as one key: stacks are told apart by colour as well as by mesh.
uint32_t Packed(engine::Color c) {
    // Clamping first keeps a colour beyond 0 to 1 from spilling into its neighbour's byte. (1,
    // 0.5, 0, 1) gives 0xFF8000FF, as 127.5 rounds up to 128. Colours that round to the same bytes
    // count as one.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Columns of this many pieces or more are drawn as one bundle under a few loose pieces.
constexpr size_t kBundleFrom = 6;
constexpr size_t kLoosePiecesOnTop = 2;

// One shadow as it lies in the vertex buffer. Attribute 1 reads four floats from x, so alpha has
// to follow z directly; attribute 2 takes the two radii.
struct ShadowInstance {
    float x, y, z, alpha;
    float radiusX, radiusZ;
};

}  // namespace

// A vertex array records, for each attribute, the buffer bound at the moment its pointer is set,
// so the order of glBindBuffer and glVertexAttribPointer matters throughout. A failed shader
// leaves its log in _error and the buffers are still made.
SceneRenderer::SceneRenderer(bool gles) {
    _meshProgram = Link(shaders::kMeshVertex, shaders::kMeshFragment, gles, _error);
    _particleProgram = Link(shaders::kParticleVertex, shaders::kParticleFragment, gles, _error);
    _shadowProgram = Link(shaders::kShadowVertex, shaders::kShadowFragment, gles, _error);
    // The unit square that shadows and particles stretch over.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &_quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    // Gets its contents in DrawBatches. The mesh arrays are tied to it there too and not here,
    // because the offsets depend on the batch.
    glGenBuffers(1, &_instanceVbo);
    // kMeshKinds is the value of PrimitiveMesh::None, so None has to come after the drawable
    // kinds, and those have to count up from 0 without gaps.
    for (int kind = 0; kind < kMeshKinds; ++kind) {
        const MeshData data = BuildMesh(static_cast<engine::PrimitiveMesh>(kind));
        GpuMesh& mesh = _meshes[static_cast<size_t>(kind)];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ibo);
        // The index buffer binding belongs to the vertex array, so it is made while mesh.vao is
        // bound, and DrawBatches gets it back by binding the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        mesh.indexCount = static_cast<int>(data.indices.size());
    }
    glGenVertexArrays(1, &_particleVao);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    // Attribute 0 has no divisor and steps through the six corners for each particle.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &_particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, x)));
    // A divisor of 1 moves on once per particle, so all six corners see the same ParticleInstance.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, r)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, size)));
    glVertexAttribDivisor(3, 1);

    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &_shadowVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          reinterpret_cast<const void*>(offsetof(ShadowInstance, x)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                          reinterpret_cast<const void*>(offsetof(ShadowInstance, radiusX)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

// GL deletes names in the current context, so the renderer has to go before its context does.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : _meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteBuffers(1, &_particleVbo);
    glDeleteVertexArrays(1, &_particleVao);
    glDeleteProgram(_meshProgram);
    glDeleteProgram(_particleProgram);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteBuffers(1, &_quadVbo);
    glDeleteBuffers(1, &_shadowVbo);
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteProgram(_shadowProgram);
}

// Particles come last because they leave no depth behind: an opaque mesh drawn after them would
// paint over those in front of it.
void SceneRenderer::Draw(const CameraMatrices& camera, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.53f, 0.68f, 0.82f, 1.0f);
    // Clearing depth obeys the depth mask, so this works only while the mask is GL_TRUE, which is
    // why the passes turn it back on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Tested after the clear, so a failed shader or a missing engine gives a plain background and
    // not leftover pixels. The passes use Drawables::Current() without a check of their own.
    if (!_error.empty() || !engine::Engine::HasCurrent()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawRenderers(camera);
    DrawParticles(camera, width, height);
    // Leaves depth test, culling and blending off and no program bound, whichever passes returned
    // early.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Sorts the active renderers by alpha: those at 0 or below are dropped, translucent ones are
// culled and go to blended as finished items, and opaque ones are returned as pieces with a stack
// number. Opaque pieces are not culled here, since one out of view may belong to a column that is
// partly in view, and the list would change with each camera move. DrawRenderers culls them after
// bundling.
std::vector<SceneRenderer::SolidPiece> SceneRenderer::CollectSolids(const CameraMatrices& camera,
                                                                    std::vector<DrawItem>& blended) const {
    std::vector<SolidPiece> solids;
    // Pieces of one parent, mesh and colour may stack; anything else is a stack of its own.
    using StackKey = std::tuple<const engine::Transform*, int, uint32_t>;
    std::map<StackKey, size_t> stacks;
    // A pile's pieces come one after another: most keys are the one just seen.
    std::optional<std::pair<StackKey, size_t>> lastStack;
    // Counts the pieces without a parent, which use up a stack number but have no entry in stacks.
    size_t loose = 0;
    for (engine::Renderer* r : engine::Drawables::Current()->renderers.items()) {
        if (!r->isActiveAndEnabled() || r->mesh == engine::PrimitiveMesh::None) continue;
        const engine::Transform& t = r->transform();
        // Read the shared material: material() would give the renderer a copy of its own.
        const engine::Color color = r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color::white();
        if (color.a <= 0.0f) continue;
        if (color.a < 1.0f) {
            const Matrix4 model = RendererModel(*r);
            DrawItem item = ItemFor(model, r->mesh, color);
            engine::Vector3 min, max;
            WorldBounds(model, engine::PrimitiveMeshSize(r->mesh), min, max);
            // The view test takes a sphere around the box: the midpoint, and half the diagonal as
            // radius. For an upright unit cube that radius is 0.866.
            if (OutsideView(camera.viewProjection, (min + max) * 0.5f, (max - min).magnitude() * 0.5f))
                continue;
            // Eye space looks down -z: the larger -z, the farther.
            item.depth = -TransformPoint(camera.view, {model[3][0], model[3][1], model[3][2]}).z;
            blended.push_back(item);
            continue;
        }
        SolidPiece piece{r, r->mesh, color, {}};
        const engine::Transform* parent = t.parent();
        // Map entries and loose pieces share one run of numbers, so none is given twice. After two
        // keyed stacks and one loose piece, the numbers 0 to 2 are taken and the next new stack
        // gets 3.
        const size_t fresh = stacks.size() + loose;
        if (parent) {
            const StackKey key{parent, static_cast<int>(r->mesh), Packed(color)};
            // try_emplace returns the number already stored for a known key and stores fresh only
            // for a new one.
            if (!lastStack || lastStack->first != key)
                lastStack.emplace(key, stacks.try_emplace(key, fresh).first->second);
            piece.stack.stack = lastStack->second;
        } else {
            piece.stack.stack = fresh;
            ++loose;
        }
        // Place and height come from local values, so a parent that moves as a whole leaves them
        // unchanged and the cached bundles can stay in use.
        piece.stack.local = t.localPosition() + r->meshCenter;
        // A mirrored piece has a negative scale, and fabs keeps its height positive.
        piece.stack.height =
            std::fabs(t.localScale().y * r->meshScale.y) * engine::PrimitiveMeshSize(r->mesh).y;
        solids.push_back(piece);
    }
    return solids;
}

// Bundles first, culls second and then draws opaque, shadows and blended in that order. Shadows
// need the ground's depth in place, and translucent meshes have to blend over the shadows seen
// through them.
void SceneRenderer::DrawRenderers(const CameraMatrices& camera) {
    std::vector<DrawItem> opaque, blended;
    std::vector<BlobShadow> shadows;
    // Takes a single piece or a whole bundle alike. A mesh out of view returns before its shadow
    // is worked out, so the shadow goes with it.
    auto add = [&](const Matrix4& model, engine::PrimitiveMesh mesh, engine::Color color) {
        engine::Vector3 min, max;
        WorldBounds(model, engine::PrimitiveMeshSize(mesh), min, max);
        if (OutsideView(camera.viewProjection, (min + max) * 0.5f, (max - min).magnitude() * 0.5f)) return;
        opaque.push_back(ItemFor(model, mesh, color));
        if (auto shadow = BlobShadowFor(mesh, min, max)) shadows.push_back(*shadow);
    };
    std::vector<SolidPiece> solids = CollectSolids(camera, blended);
    std::vector<StackPiece> pieces;
    pieces.reserve(solids.size());
    for (const SolidPiece& s : solids) pieces.push_back(s.stack);
    // The stacks mostly stand still: the last frame's answer holds while their pieces do.
    if (pieces != _bundledPieces) {
        // The answer has one entry per piece in the same order, and top is an index into that same
        // list; the loop below relies on both.
        _bundles = BundleStacks(pieces, kBundleFrom, kLoosePiecesOnTop);
        _bundledPieces = std::move(pieces);
    }
    const std::vector<StackDraw>& draws = _bundles;
    // A cached answer still fits by index, because equal lists have the same length and order.
    // Only the choice of what to bundle is cached: matrices and colours are taken from this
    // frame's solids.
    for (size_t i = 0; i < solids.size(); ++i) {
        const SolidPiece& s = solids[i];
        if (draws[i].kind == StackDraw::Kind::Covered) continue;
        if (draws[i].kind == StackDraw::Kind::Alone) {
            add(RendererModel(*s.renderer), s.mesh, s.color);
            continue;
        }
        // A bundle is one mesh in this piece's colour. BundleMatrix gets this piece's model, the
        // world centre of the top piece and the mesh's unit height to work out the stretch.
        const Matrix4 top = RendererModel(*solids[draws[i].top].renderer);
        add(BundleMatrix(RendererModel(*s.renderer), {top[3][0], top[3][1], top[3][2]},
                         engine::PrimitiveMeshSize(s.mesh).y),
            s.mesh, s.color);
    }
    // glUniform calls write to the program in use, so this has to come before them.
    glUseProgram(_meshProgram);
    glUniformMatrix4fv(glGetUniformLocation(_meshProgram, "uViewProjection"), 1, GL_FALSE,
                       Floats(camera.viewProjection));
    const engine::Vector3 light = kTowardsLight.normalized();
    const float lightDirection[3] = {light.x, light.y, light.z};
    glUniform3fv(glGetUniformLocation(_meshProgram, "uLightDirection"), 1, lightDirection);
    glUniform1f(glGetUniformLocation(_meshProgram, "uAmbient"), kAmbient);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A batch names its items by position, so the list must not change between batching and
    // drawing.
    const std::vector<DrawBatch> solid = BatchOpaque(opaque);
    DrawBatches(opaque, solid);
    // Shadow squares are drawn without culling, so they show whichever way their corners wind.
    glDisable(GL_CULL_FACE);
    DrawShadows(camera, MergeShadows(shadows));
    if (!blended.empty()) {
        glEnable(GL_CULL_FACE);
        // DrawShadows may have switched programs. Uniform values stay with their program, so those
        // set for the opaque pass still hold.
        glUseProgram(_meshProgram);
        const std::vector<DrawBatch> glass = BatchBlended(blended);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent meshes are hidden by solid ones but do not hide each other, so the order of
        // drawing decides how they mix; the depth set in CollectSolids is there for that.
        glDepthMask(GL_FALSE);
        DrawBatches(blended, glass);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
}

// Uploads the instances of all items once, then makes one call per batch. The batches must have
// been made from this same list, as first and count refer to places in it.
void SceneRenderer::DrawBatches(const std::vector<DrawItem>& items, const std::vector<DrawBatch>& batches) {
    if (items.empty()) return;
    std::vector<MeshInstance> instances;
    instances.reserve(items.size());
    for (const DrawItem& item : items) instances.push_back(item.instance);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Each call gives the buffer new storage, so the blended upload does not disturb opaque draws
    // of the same frame that GL has yet to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    constexpr GLsizei stride = sizeof(MeshInstance);
    for (const DrawBatch& batch : batches) {
        const GpuMesh& mesh = _meshes[static_cast<size_t>(batch.mesh)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // Point the instance attributes at this batch's run of the buffer.
        const size_t base = batch.first * sizeof(MeshInstance);
        // An attribute holds at most four floats, so matrices are spread by column: 2 to 5 for the
        // model, 6 to 8 for the normals, 9 for the colour. Model column 2 starts 2 * 4 * 4 = 32
        // bytes in. Moving the pointers by base picks the batch's first instance, as GL 3.3 and ES
        // 3.0 have no draw call that takes one.
        auto attribute = [&](GLuint at, size_t offset) {
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offset));
            glVertexAttribDivisor(at, 1);
        };
        for (GLuint c = 0; c < 4; ++c)
            attribute(2 + c, offsetof(MeshInstance, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c)
            attribute(6 + c, offsetof(MeshInstance, normal) + c * 4 * sizeof(float));
        attribute(9, offsetof(MeshInstance, color));
        // Culling is on for both mesh passes, so the wrong winding would remove the near faces and
        // show the insides. The setting is made for each batch because batches of both kinds can
        // follow each other.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
}

void SceneRenderer::DrawShadows(const CameraMatrices& camera, const std::vector<BlobShadow>& shadows) {
    if (shadows.empty()) return;
    std::vector<ShadowInstance> data;
    data.reserve(shadows.size());
    for (const BlobShadow& s : shadows)
        data.push_back({s.centre.x, s.centre.y, s.centre.z, s.alpha, s.radiusX, s.radiusZ});
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(glGetUniformLocation(_shadowProgram, "uViewProjection"), 1, GL_FALSE,
                       Floats(camera.viewProjection));
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(ShadowInstance)), data.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, shadows that overlap do not cut into each other and later passes are
    // not hidden by them.
    glDepthMask(GL_FALSE);
    // Shadows fall on the ground and on nothing standing on it: a slight offset wins the
    // depth test against the ground, the objects themselves hide the rest.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadow's depth towards the viewer. GL_LESS refuses equal depth, so
    // a shadow level with the ground would otherwise fail or flicker.
    glPolygonOffset(-1.0f, -1.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(data.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Puts the particles of all active emitters into one buffer and draws them with a single call, in
// the order they were gathered.
void SceneRenderer::DrawParticles(const CameraMatrices& camera, int width, int height) {
    std::vector<ParticleInstance> points;
    for (engine::ParticleEmitter* e : engine::Drawables::Current()->particleEmitters.items()) {
        if (!e->isActiveAndEnabled()) continue;
        for (const engine::Particle& p : e->particles())
            points.push_back({p.position.x, p.position.y, p.position.z, p.color.r, p.color.g, p.color.b,
                              p.color.a, p.size});
    }
    if (points.empty()) return;
    glUseProgram(_particleProgram);
    glUniformMatrix4fv(glGetUniformLocation(_particleProgram, "uViewProjection"), 1, GL_FALSE,
                       Floats(camera.viewProjection));
    // projection(1,1) is cot(fov / 2): half the viewport's height per unit at distance 1.
    glUniform1f(glGetUniformLocation(_particleProgram, "uPixelsPerUnit"),
                camera.projection[1][1] * static_cast<float>(height) / 2);
    // Kept at 1 or more, so a window of zero size does not hand the shader a zero to divide by.
    glUniform2f(glGetUniformLocation(_particleProgram, "uViewport"), static_cast<float>(std::max(width, 1)),
                static_cast<float>(std::max(height, 1)));
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(ParticleInstance)),
                 points.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are hidden by solid meshes but write no depth, so the clear parts of one square do
    // not blank out another drawn later behind it.
    glDepthMask(GL_FALSE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(points.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace app::frontend
