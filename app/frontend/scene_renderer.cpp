#include "app/frontend/scene_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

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

uint32_t Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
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
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.ibo);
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
    glGenBuffers(1, &_particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, size)));
    glBindVertexArray(0);
}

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
    glBindVertexArray(0);
    glUseProgram(0);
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
        item.model = ModelMatrix(t.position(), t.rotation(), t.lossyScale()) *
                     TranslationMatrix(r->meshCenter) * ScaleMatrix(r->meshScale);
        if (item.color.a <= 0.0f) continue;
        (item.color.a < 1.0f ? blended : opaque).push_back(item);
    }
    glUseProgram(_meshProgram);
    glUniformMatrix4fv(glGetUniformLocation(_meshProgram, "uViewProjection"), 1, GL_FALSE,
                       Floats(camera.viewProjection));
    const engine::Vector3 light = kTowardsLight.normalized();
    const float lightDirection[3] = {light.x, light.y, light.z};
    glUniform3fv(glGetUniformLocation(_meshProgram, "uLightDirection"), 1, lightDirection);
    glUniform1f(glGetUniformLocation(_meshProgram, "uAmbient"), kAmbient);
    const GLint modelAt = glGetUniformLocation(_meshProgram, "uModel");
    const GLint normalAt = glGetUniformLocation(_meshProgram, "uNormal");
    const GLint colorAt = glGetUniformLocation(_meshProgram, "uColor");
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    auto draw = [&](const DrawItem& item) {
        // The view mirrors z (see camera_matrices.hpp); a mirroring model turns it back.
        glFrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, Floats(item.model));
        glUniformMatrix4fv(normalAt, 1, GL_FALSE, Floats(NormalMatrix(item.model)));
        const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
        glUniform4fv(colorAt, 1, color);
        const GpuMesh& mesh = _meshes[static_cast<size_t>(item.mesh)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    for (const DrawItem& item : opaque) draw(item);
    if (!blended.empty()) {
        // Far to near (eye space looks down -z), so nearer glass shows what is behind it.
        std::sort(blended.begin(), blended.end(), [&](const DrawItem& a, const DrawItem& b) {
            return TransformPoint(camera.view, {a.model[3][0], a.model[3][1], a.model[3][2]}).z <
                   TransformPoint(camera.view, {b.model[3][0], b.model[3][1], b.model[3][2]}).z;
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
    glUseProgram(_particleProgram);
    glUniformMatrix4fv(glGetUniformLocation(_particleProgram, "uViewProjection"), 1, GL_FALSE,
                       Floats(camera.viewProjection));
    // projection(1,1) is cot(fov / 2): half the viewport's height per unit at distance 1.
    glUniform1f(glGetUniformLocation(_particleProgram, "uPixelsPerUnit"),
                camera.projection[1][1] * static_cast<float>(height) / 2);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(ParticleVertex)),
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
