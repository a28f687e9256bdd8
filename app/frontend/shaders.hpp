#pragma once

#include <string>

namespace app::frontend::shaders {

// The sources below are written in the GLSL that OpenGL 3.3 core and OpenGL ES 3.0 (WebGL2)
// share; only the version line and the default precision differ. Nothing in them may need
// more: no point sizes (WebGL2 caps them), no built-ins of desktop GLSL alone.
inline constexpr const char* kDesktopHeader = "#version 330 core\n";
inline constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\n";

// A shader's whole source for the window's context.
inline std::string Source(const char* body, bool gles) {
    return std::string(gles ? kEsHeader : kDesktopHeader) + body;
}

// Lit primitives, instanced: each instance brings its model matrix, normal matrix and
// colour; one directional light plus ambient, lit per vertex (software GL pays for every
// fragment, and the faces are flat).
inline constexpr const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;  // towards the light
uniform float uAmbient;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 normal = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal);
    float light = uAmbient + (1.0 - uAmbient) * max(dot(normal, uLightDirection), 0.0);
    vColor = vec4(aColor.rgb * light, aColor.a);
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kMeshFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Blob shadows, instanced: a unit square stretched to each ellipse on the ground, dark in the
// middle and fading to nothing at its rim.
inline constexpr const char* kShadowVertex = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreAlpha;
layout(location = 2) in vec2 aRadius;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vAlpha;
void main() {
    vCorner = aCorner;
    vAlpha = aCentreAlpha.w;
    vec3 p = aCentreAlpha.xyz + vec3(aCorner.x * aRadius.x, 0.0, aCorner.y * aRadius.y);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(in vec2 vCorner;
in float vAlpha;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, vAlpha * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

// Particles, instanced: a unit square per particle facing the camera, sized in world units
// (1 to 64 pixels across), round.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;  // at one unit of distance
uniform vec2 uViewport;        // in pixels
out vec2 vCorner;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    float pixels = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.01), 1.0, 64.0);
    // Half the size in pixels is pixels / viewport in normalised device units.
    gl_Position.xy += aCorner * pixels / uViewport * gl_Position.w;
    vCorner = aCorner;
    vColor = aColor;
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    if (dot(vCorner, vCorner) > 1.0) discard;
    fragColor = vColor;
}
)";

}  // namespace app::frontend::shaders
