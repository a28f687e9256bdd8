/*
 * Keeps one list of OpenGL functions, each a pointer type and a name without its "gl" prefix, and
 * expands it with different macros to declare, define and load the pointers. A new X line is
 * therefore enough to add a function, and the three expansions cannot drift apart. The pointers
 * are globals shared by every source file that includes this header. They start null, so a context
 * must be current and Load must have returned true before code calls through them.
 */
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// OpenGL 3.3 entry points beyond 1.1, fetched from the context at start-up (libGL exports
// only the old ones by contract). Used as gl::CreateShader(...) and so on.
#define TROWEL_GL_FUNCTIONS(X)                                   \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                           \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)

namespace app::frontend::gl {

#define TROWEL_GL_DECLARE(type, name) extern type name;
// The CreateShader entry becomes "extern PFNGLCREATESHADERPROC CreateShader;". Without extern,
// each including source file would define its own copy and the link would fail on duplicates. The
// namespace keeps these short names apart from other globals.
TROWEL_GL_FUNCTIONS(TROWEL_GL_DECLARE)
#undef TROWEL_GL_DECLARE

// Loads every entry point from the current context; false names the first one missing.
bool Load(const char** missing);

}  // namespace app::frontend::gl
