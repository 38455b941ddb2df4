/*
 * Defines the desktop table of GL entry points and fills it by name through SDL; a browser build
 * compiles nothing from here.
 */
#include "engine/platform/sdl/gl_api.hpp"

#if !defined(__EMSCRIPTEN__)
#include <SDL.h>

namespace engine::gl_api {

Functions gl;

bool Load() {
  bool complete = true;
// Later lookups still run after a miss, but only the first missing name is reported.
#define SG_GL_LOAD(type, name)                                        \
  gl.p_##name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
  if (!gl.p_##name && complete) {                                     \
    SDL_SetError("the OpenGL driver has no %s", #name);               \
    complete = false;                                                 \
  }
  SG_GL_FUNCTIONS(SG_GL_LOAD)
#undef SG_GL_LOAD
  return complete;
}

}  // namespace engine::gl_api
#endif
