/*
 * Gives drawing code one set of gl* names and version constants on both platforms, picked at
 * compile time by __EMSCRIPTEN__. On the desktop a single list of functions is expanded twice,
 * into the members of Functions here and into the lookups inside Load, so the table and its loader
 * cannot drift apart. The defines at the end turn each listed gl* name into a pointer read from
 * the shared table. Those pointers start null, so Load has to succeed before the first GL call. In
 * the browser the included header declares the functions itself.
 */
#pragma once
// The OpenGL the renderer draws with: 3.3 core on the desktop, OpenGL ES 3.0 (WebGL2) in the
// browser. The shaders are written once, in the language both share; the line that opens each
// one (its version, and the default precisions ES asks for) comes from here.
//
// On the desktop the entry points come from SDL's loader once a context is current (Load),
// into a table the usual gl* names stand for: the game calls a few dozen GL functions, and a
// loading library that knows all of them costs about a megabyte of the process's memory.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>  // types and constants only: no prototypes without GL_GLEXT_PROTOTYPES
#endif

namespace engine::gl_api {

#if defined(__EMSCRIPTEN__)
// Being constexpr, this selects behaviour with ordinary conditions, such as skipping the per-frame
// glGetError loop, but both branches must still compile on both platforms.
constexpr bool kEs = true;
constexpr int kMajor = 3, kMinor = 0;
// The #version directive must come before any other code, so Compile passes this as the first of
// two source strings. ES fragment shaders have no default precision for float, and without that
// line their float declarations would not compile.
constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
// Lets callers run the same start-up check on both platforms. It is inline because several source
// files may include this header.
inline bool Load() { return true; }
#else
constexpr bool kEs = false;
// The preamble's GLSL version goes with this context version: 3.3 pairs with 330, as 3.0 pairs
// with 300 es above.
constexpr int kMajor = 3, kMinor = 3;
// The closing newline matters: the shader's own text follows directly and would otherwise join the
// #version line.
constexpr const char* kShaderPreamble = "#version 330 core\n";

// Every GL function the game calls: a new one needs its line here (the build says so).
#define SG_GL_FUNCTIONS(X)                                       \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)             \
  X(PFNGLBUFFERDATAPROC, glBufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
  X(PFNGLCLEARPROC, glClear)                                     \
  X(PFNGLCLEARCOLORPROC, glClearColor)                           \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
  X(PFNGLCREATESHADERPROC, glCreateShader)                       \
  X(PFNGLCULLFACEPROC, glCullFace)                               \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
  X(PFNGLDISABLEPROC, glDisable)                                 \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                       \
  X(PFNGLENABLEPROC, glEnable)                                   \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(PFNGLFRONTFACEPROC, glFrontFace)                             \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                   \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
  X(PFNGLGETERRORPROC, glGetError)                               \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
  X(PFNGLGETSTRINGPROC, glGetString)                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                           \
  X(PFNGLREADPIXELSPROC, glReadPixels)                           \
  X(PFNGLRELEASESHADERCOMPILERPROC, glReleaseShaderCompiler)     \
  X(PFNGLSCISSORPROC, glScissor)                                 \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                             \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                             \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                           \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                             \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)               \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
  X(PFNGLVIEWPORTPROC, glViewport)

// One pointer per line of the list: X(PFNGLCLEARPROC, glClear) becomes the member PFNGLCLEARPROC
// p_glClear, null until Load fills it.
struct Functions {
// A macro given to the list should use name only with # or ##, which keep it unexpanded. Load's
// source file sees the gl* defines below, so a bare name there would turn into the table
// expression.
#define SG_GL_MEMBER(type, name) type p_##name = nullptr;
  SG_GL_FUNCTIONS(SG_GL_MEMBER)
#undef SG_GL_MEMBER
};
// A single table shared by the whole program, defined in the .cpp. Calling Load again overwrites
// it with what SDL then returns.
extern Functions gl;

// Looks every entry point up in the current context's driver; false (with the first missing
// name in SDL's error) when one is missing, and nothing may then be drawn.
bool Load();
#endif

}  // namespace engine::gl_api

#if !defined(__EMSCRIPTEN__)
// Each name expands to a fully qualified table member, so calls work from any namespace. The p_
// prefix makes the member a different token, which these defines leave alone. A function added to
// the list needs a define here too: no prototypes are declared, so the plain name would not
// compile.
#define glActiveTexture ::engine::gl_api::gl.p_glActiveTexture
#define glAttachShader ::engine::gl_api::gl.p_glAttachShader
#define glBindBuffer ::engine::gl_api::gl.p_glBindBuffer
#define glBindTexture ::engine::gl_api::gl.p_glBindTexture
// A core profile draws nothing without a bound vertex array, which is why the background triangle
// binds an empty one although it reads no attributes.
#define glBindVertexArray ::engine::gl_api::gl.p_glBindVertexArray
#define glBlendFuncSeparate ::engine::gl_api::gl.p_glBlendFuncSeparate
#define glBufferData ::engine::gl_api::gl.p_glBufferData
#define glBufferSubData ::engine::gl_api::gl.p_glBufferSubData
#define glClear ::engine::gl_api::gl.p_glClear
#define glClearColor ::engine::gl_api::gl.p_glClearColor
#define glCompileShader ::engine::gl_api::gl.p_glCompileShader
#define glCreateProgram ::engine::gl_api::gl.p_glCreateProgram
#define glCreateShader ::engine::gl_api::gl.p_glCreateShader
#define glCullFace ::engine::gl_api::gl.p_glCullFace
#define glDeleteBuffers ::engine::gl_api::gl.p_glDeleteBuffers
#define glDeleteProgram ::engine::gl_api::gl.p_glDeleteProgram
#define glDeleteShader ::engine::gl_api::gl.p_glDeleteShader
#define glDeleteTextures ::engine::gl_api::gl.p_glDeleteTextures
#define glDeleteVertexArrays ::engine::gl_api::gl.p_glDeleteVertexArrays
#define glDepthFunc ::engine::gl_api::gl.p_glDepthFunc
// The mask also governs depth clears, so Render turns it on before calling glClear.
#define glDepthMask ::engine::gl_api::gl.p_glDepthMask
#define glDisable ::engine::gl_api::gl.p_glDisable
#define glDrawArrays ::engine::gl_api::gl.p_glDrawArrays
#define glDrawElements ::engine::gl_api::gl.p_glDrawElements
#define glEnable ::engine::gl_api::gl.p_glEnable
#define glEnableVertexAttribArray ::engine::gl_api::gl.p_glEnableVertexAttribArray
#define glFrontFace ::engine::gl_api::gl.p_glFrontFace
#define glGenBuffers ::engine::gl_api::gl.p_glGenBuffers
#define glGenerateMipmap ::engine::gl_api::gl.p_glGenerateMipmap
#define glGenTextures ::engine::gl_api::gl.p_glGenTextures
#define glGenVertexArrays ::engine::gl_api::gl.p_glGenVertexArrays
#define glGetError ::engine::gl_api::gl.p_glGetError
#define glGetIntegerv ::engine::gl_api::gl.p_glGetIntegerv
#define glGetProgramInfoLog ::engine::gl_api::gl.p_glGetProgramInfoLog
#define glGetProgramiv ::engine::gl_api::gl.p_glGetProgramiv
#define glGetShaderInfoLog ::engine::gl_api::gl.p_glGetShaderInfoLog
#define glGetShaderiv ::engine::gl_api::gl.p_glGetShaderiv
#define glGetString ::engine::gl_api::gl.p_glGetString
// Gives -1 for a uniform the program does not use, and the glUniform calls silently ignore that
// location.
#define glGetUniformLocation ::engine::gl_api::gl.p_glGetUniformLocation
#define glLinkProgram ::engine::gl_api::gl.p_glLinkProgram
// Unpack alignment persists between uploads. One-byte text rows need 1: at width 5, an alignment
// of 4 would make GL step 8 bytes a row. TextFor sets it back to 4 afterwards.
#define glPixelStorei ::engine::gl_api::gl.p_glPixelStorei
#define glReadBuffer ::engine::gl_api::gl.p_glReadBuffer
#define glReadPixels ::engine::gl_api::gl.p_glReadPixels
#define glReleaseShaderCompiler ::engine::gl_api::gl.p_glReleaseShaderCompiler
// The scissor limits glClear as well as drawing, so a partial frame clears only its own region.
#define glScissor ::engine::gl_api::gl.p_glScissor
#define glShaderSource ::engine::gl_api::gl.p_glShaderSource
#define glTexImage2D ::engine::gl_api::gl.p_glTexImage2D
#define glTexParameteri ::engine::gl_api::gl.p_glTexParameteri
#define glUniform1f ::engine::gl_api::gl.p_glUniform1f
// Also sets samplers, which take a texture unit number: uTex gets 0 for GL_TEXTURE0.
#define glUniform1i ::engine::gl_api::gl.p_glUniform1i
#define glUniform2f ::engine::gl_api::gl.p_glUniform2f
#define glUniform3f ::engine::gl_api::gl.p_glUniform3f
#define glUniform3fv ::engine::gl_api::gl.p_glUniform3fv
#define glUniform4f ::engine::gl_api::gl.p_glUniform4f
#define glUniformMatrix3fv ::engine::gl_api::gl.p_glUniformMatrix3fv
#define glUniformMatrix4fv ::engine::gl_api::gl.p_glUniformMatrix4fv
#define glUseProgram ::engine::gl_api::gl.p_glUseProgram
// Records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so bind that first; the
// last argument is then a byte offset into it.
#define glVertexAttribPointer ::engine::gl_api::gl.p_glVertexAttribPointer
#define glViewport ::engine::gl_api::gl.p_glViewport
#endif
