#include "app/frontend/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "app/frontend/gl_api.hpp"
#include "app/frontend/mesh_builder.hpp"
#include "app/frontend/shaders.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/drawables.hpp"
#include "engine/media/particle_emitter.hpp"
#include "engine/media/renderer.hpp"

namespace app::frontend {
namespace {

constexpr engine::Vector3 kTowardsLight{0.35f, 0.85f, -0.4f};
constexpr float kAmbient = 0.35f;

uint32_t Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = gl::CreateShader(stage);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += log;
    }
    return shader;
}

uint32_t Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
        error += log;
    }
    return program;
}

struct ParticleVertex {
    float x, y, z;
    float r, g, b, a;
    float size;
};

struct DrawItem {
    Matrix4 model;
    engine::Color color;
    int mesh;
};

}  // namespace

SceneRenderer::SceneRenderer() {
    _meshProgram = Link(shaders::kMeshVertex, shaders::kMeshFragment, _error);
    _particleProgram = Link(shaders::kParticleVertex, shaders::kParticleFragment, _error);
    for (int kind = 0; kind < kMeshKinds; ++kind) {
        const MeshData data = BuildMesh(static_cast<engine::PrimitiveMesh>(kind));
        GpuMesh& mesh = _meshes[static_cast<size_t>(kind)];
        gl::GenVertexArrays(1, &mesh.vao);
        gl::BindVertexArray(mesh.vao);
        gl::GenBuffers(1, &mesh.vbo);
        gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                       data.vertices.data(), GL_STATIC_DRAW);
        gl::GenBuffers(1, &mesh.ibo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                       GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        mesh.indexCount = static_cast<int>(data.indices.size());
    }
    gl::GenVertexArrays(1, &_particleVao);
    gl::BindVertexArray(_particleVao);
    gl::GenBuffers(1, &_particleVbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, r)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, size)));
    gl::BindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : _meshes) {
        gl::DeleteBuffers(1, &mesh.vbo);
        gl::DeleteBuffers(1, &mesh.ibo);
        gl::DeleteVertexArrays(1, &mesh.vao);
    }
    gl::DeleteBuffers(1, &_particleVbo);
    gl::DeleteVertexArrays(1, &_particleVao);
    gl::DeleteProgram(_meshProgram);
    gl::DeleteProgram(_particleProgram);
}

void SceneRenderer::Draw(const CameraMatrices& camera, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.53f, 0.68f, 0.82f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!_error.empty() || !engine::Engine::HasCurrent()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawRenderers(camera);
    DrawParticles(camera, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

void SceneRenderer::DrawRenderers(const CameraMatrices& camera) {
    std::vector<DrawItem> opaque, blended;
    for (engine::Renderer* r : engine::Drawables::Current()->renderers.items()) {
        if (!r->isActiveAndEnabled() || r->mesh == engine::PrimitiveMesh::None) continue;
        const engine::Transform& t = r->transform();
        DrawItem item;
        // Read the shared material: material() would give the renderer a copy of its own.
        item.color = r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color::white();
        item.mesh = static_cast<int>(r->mesh);
        item.model = Matrix4::TRS(t.position(), t.rotation(), t.lossyScale()) *
                     Matrix4::Translation(r->meshCenter) * Matrix4::Scale(r->meshScale);
        if (item.color.a <= 0.0f) continue;
        (item.color.a < 1.0f ? blended : opaque).push_back(item);
    }
    gl::UseProgram(_meshProgram);
    gl::UniformMatrix4fv(gl::GetUniformLocation(_meshProgram, "uViewProjection"), 1, GL_FALSE,
                         camera.viewProjection.m.data());
    const engine::Vector3 light = kTowardsLight.normalized();
    const float lightDirection[3] = {light.x, light.y, light.z};
    gl::Uniform3fv(gl::GetUniformLocation(_meshProgram, "uLightDirection"), 1, lightDirection);
    gl::Uniform1f(gl::GetUniformLocation(_meshProgram, "uAmbient"), kAmbient);
    const GLint modelAt = gl::GetUniformLocation(_meshProgram, "uModel");
    const GLint normalAt = gl::GetUniformLocation(_meshProgram, "uNormal");
    const GLint colorAt = gl::GetUniformLocation(_meshProgram, "uColor");
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    auto draw = [&](const DrawItem& item) {
        // The view mirrors z (see camera_matrices.hpp); a mirroring model turns it back.
        glFrontFace(item.model.Determinant3() < 0 ? GL_CCW : GL_CW);
        gl::UniformMatrix4fv(modelAt, 1, GL_FALSE, item.model.m.data());
        gl::UniformMatrix4fv(normalAt, 1, GL_FALSE, item.model.NormalMatrix().m.data());
        const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
        gl::Uniform4fv(colorAt, 1, color);
        const GpuMesh& mesh = _meshes[static_cast<size_t>(item.mesh)];
        gl::BindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const DrawItem& item : opaque) draw(item);
    if (!blended.empty()) {
        // Far to near (eye space looks down -z), so nearer glass shows what is behind it.
        std::sort(blended.begin(), blended.end(), [&](const DrawItem& a, const DrawItem& b) {
            return camera.view.TransformPoint({a.model.at(0, 3), a.model.at(1, 3), a.model.at(2, 3)}).z <
                   camera.view.TransformPoint({b.model.at(0, 3), b.model.at(1, 3), b.model.at(2, 3)}).z;
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : blended) draw(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(const CameraMatrices& camera, int height) {
    std::vector<ParticleVertex> points;
    for (engine::ParticleEmitter* e : engine::Drawables::Current()->particleEmitters.items()) {
        if (!e->isActiveAndEnabled()) continue;
        for (const engine::Particle& p : e->particles())
            points.push_back({p.position.x, p.position.y, p.position.z, p.color.r, p.color.g, p.color.b,
                              p.color.a, p.size});
    }
    if (points.empty()) return;
    gl::UseProgram(_particleProgram);
    gl::UniformMatrix4fv(gl::GetUniformLocation(_particleProgram, "uViewProjection"), 1, GL_FALSE,
                         camera.viewProjection.m.data());
    // projection(1,1) is cot(fov / 2): half the viewport's height per unit at distance 1.
    gl::Uniform1f(gl::GetUniformLocation(_particleProgram, "uPixelsPerUnit"),
                  camera.projection.at(1, 1) * static_cast<float>(height) / 2);
    gl::BindVertexArray(_particleVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(ParticleVertex)),
                   points.data(), GL_STREAM_DRAW);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_PROGRAM_POINT_SIZE);
}

}  // namespace app::frontend
