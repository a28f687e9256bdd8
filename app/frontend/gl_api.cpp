/*
 * Defines the header's function pointers, null at first, and fills them in list order through SDL.
 */
#include "app/frontend/gl_api.hpp"

#include <SDL.h>

namespace app::frontend::gl {

#define TROWEL_GL_DEFINE(type, name) type name = nullptr;
TROWEL_GL_FUNCTIONS(TROWEL_GL_DEFINE)
#undef TROWEL_GL_DEFINE

bool Load(const char** missing) {
// CreateShader is looked up as "glCreateShader"; the first failed lookup returns at once, so later
// pointers keep their old value.
#define TROWEL_GL_LOAD(type, name)                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        if (missing) *missing = "gl" #name;                           \
        return false;                                                 \
    }
    TROWEL_GL_FUNCTIONS(TROWEL_GL_LOAD)
#undef TROWEL_GL_LOAD
    return true;
}

}  // namespace app::frontend::gl
