#pragma once
// The OpenGL the renderer draws with: 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL2) in the browser. The shaders are written once, in the language both share; the line
// that opens each one (its version, and the default precisions ES asks for) comes from here.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl_api {

#if defined(__EMSCRIPTEN__)
constexpr bool kEs = true;
constexpr int kMajor = 3, kMinor = 0;
constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr bool kEs = false;
constexpr int kMajor = 3, kMinor = 3;
constexpr const char* kShaderPreamble = "#version 330 core\n";
#endif

}  // namespace engine::gl_api
