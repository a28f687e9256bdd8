#pragma once

// The OpenGL entry points. Natively libepoxy resolves them from the current context, desktop
// GL or GL ES alike; a browser's WebGL2 is OpenGL ES 3.0 with its own prototypes.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
