#include <gtest/gtest.h>

#include <string>

#include "app/frontend/shaders.hpp"

using namespace app::frontend;

namespace {

const char* const kBodies[] = {shaders::kMeshVertex,     shaders::kMeshFragment,
                               shaders::kShadowVertex,   shaders::kShadowFragment,
                               shaders::kParticleVertex, shaders::kParticleFragment};

// One source for desktop GL and WebGL2: the version line and precision are the context's,
// and nothing in the bodies needs what GLSL ES 3.00 or WebGL2 lacks.
TEST(Shaders, EveryShaderBuildsForDesktopGlAndForGlEsAlike) {
    for (const char* body : kBodies) {
        const std::string source = body;
        SCOPED_TRACE(source.substr(0, 60));
        for (const char* missingOnTheWeb :
             {"#version", "gl_PointSize", "gl_PointCoord", "gl_FragColor", "texture2D", "noperspective",
              "gl_ClipDistance", "double", "dmat", "dvec"})
            EXPECT_EQ(source.find(missingOnTheWeb), std::string::npos) << missingOnTheWeb;
        EXPECT_EQ(shaders::Source(body, false).rfind("#version 330 core\n", 0), 0u);
        EXPECT_EQ(shaders::Source(body, true).rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
    }
}

}  // namespace
