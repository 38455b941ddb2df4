// The floor: the least a game on this stack can be. It opens the window the game opens (the
// same size fitted to the display, the same OpenGL 3.3 core context, double buffer and 24-bit
// depth, no multisampling on a software rasteriser), compiles one shader and draws one
// triangle a frame at 100 frames a second until it is closed. scripts/bench-startup.sh runs it
// beside the game: whatever the game costs beyond this is the game's own.
//
//   shapegate_floor [--size WxH] [--frames N]
//
// GL functions come from SDL's loader: no GL loading library, no other library at all.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// GL 1.0's own entry points have no pointer types in the headers.
using ClearColorFn = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFn = void(APIENTRY*)(GLbitfield);
using ViewportFn = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei);
using DrawArraysFn = void(APIENTRY*)(GLenum, GLint, GLsizei);

// The few GL 3.3 entry points a triangle needs, looked up once the context exists.
struct Gl {
  PFNGLCREATESHADERPROC createShader;
  PFNGLSHADERSOURCEPROC shaderSource;
  PFNGLCOMPILESHADERPROC compileShader;
  PFNGLGETSHADERIVPROC getShaderiv;
  PFNGLCREATEPROGRAMPROC createProgram;
  PFNGLATTACHSHADERPROC attachShader;
  PFNGLLINKPROGRAMPROC linkProgram;
  PFNGLGETPROGRAMIVPROC getProgramiv;
  PFNGLUSEPROGRAMPROC useProgram;
  PFNGLGENVERTEXARRAYSPROC genVertexArrays;
  PFNGLBINDVERTEXARRAYPROC bindVertexArray;
  ClearColorFn clearColor;
  ClearFn clear;
  ViewportFn viewport;
  DrawArraysFn drawArrays;
};

template <class Fn>
bool Load(Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
  return fn != nullptr;
}

bool LoadGl(Gl& gl) {
  return Load(gl.createShader, "glCreateShader") && Load(gl.shaderSource, "glShaderSource") &&
         Load(gl.compileShader, "glCompileShader") && Load(gl.getShaderiv, "glGetShaderiv") &&
         Load(gl.createProgram, "glCreateProgram") && Load(gl.attachShader, "glAttachShader") &&
         Load(gl.linkProgram, "glLinkProgram") && Load(gl.getProgramiv, "glGetProgramiv") &&
         Load(gl.useProgram, "glUseProgram") && Load(gl.genVertexArrays, "glGenVertexArrays") &&
         Load(gl.bindVertexArray, "glBindVertexArray") && Load(gl.clearColor, "glClearColor") &&
         Load(gl.clear, "glClear") && Load(gl.viewport, "glViewport") && Load(gl.drawArrays, "glDrawArrays");
}

// The triangle's corners come from the vertex index: no buffer to fill.
const char* const kVertex =
    "#version 330 core\n"
    "out vec3 colour;\n"
    "void main() {\n"
    "  vec2 corner = vec2(float(gl_VertexID == 1) - 0.5, float(gl_VertexID == 2) - 0.5) * 1.2;\n"
    "  colour = vec3(gl_VertexID == 0, gl_VertexID == 1, gl_VertexID == 2);\n"
    "  gl_Position = vec4(corner, 0.0, 1.0);\n"
    "}\n";
const char* const kFragment =
    "#version 330 core\n"
    "in vec3 colour;\n"
    "out vec4 pixel;\n"
    "void main() { pixel = vec4(colour, 1.0); }\n";

GLuint Compile(const Gl& gl, GLenum kind, const char* source) {
  const GLuint shader = gl.createShader(kind);
  gl.shaderSource(shader, 1, &source, nullptr);
  gl.compileShader(shader);
  GLint ok = 0;
  gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
  return ok ? shader : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1280, height = 720;
  long frames = -1;  // until closed
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fputs("shapegate_floor: --size takes WxH\n", stderr);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atol(argv[++i]);
    } else {
      std::fputs("usage: shapegate_floor [--size WxH] [--frames N]\n", stderr);
      return 2;
    }
  }

  // The game starts X's input method with an empty compose table (it takes no typed text);
  // so does the floor, or the difference would count work the game does not do.
  if (!std::getenv("XCOMPOSEFILE")) setenv("XCOMPOSEFILE", "/dev/null", 1);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "shapegate_floor: SDL cannot start its video: %s\n", SDL_GetError());
    return 1;
  }
  // The game's first window: the asked size, shrunk to leave room for a title bar.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double fit = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.9 / height});
    width = static_cast<int>(width * fit);
    height = static_cast<int>(height * fit);
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  Gl gl{};
  if (!context || !LoadGl(gl)) {
    std::fprintf(stderr, "shapegate_floor: no OpenGL 3.3 core context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_ShowWindow(window);
  if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);

  const GLuint program = gl.createProgram();
  const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, kVertex);
  const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, kFragment);
  GLint linked = 0;
  if (vertex && fragment) {
    gl.attachShader(program, vertex);
    gl.attachShader(program, fragment);
    gl.linkProgram(program);
    gl.getProgramiv(program, GL_LINK_STATUS, &linked);
  }
  if (!linked) {
    std::fputs("shapegate_floor: the triangle's shader did not build\n", stderr);
    return 1;
  }
  GLuint vao = 0;
  gl.genVertexArrays(1, &vao);  // a core context draws nothing without one
  gl.bindVertexArray(vao);
  gl.useProgram(program);

  const Uint64 period = SDL_GetPerformanceFrequency() / 100;
  Uint64 due = SDL_GetPerformanceCounter();
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) quit = true;
    if (quit) break;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    gl.viewport(0, 0, w, h);
    gl.clearColor(0.1f, 0.1f, 0.12f, 1.0f);
    gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.drawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
    // 100 frames a second, as the game: sleep to the next period (no vsync under Xvfb).
    due += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (due > now)
      SDL_Delay(static_cast<Uint32>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
    else
      due = now;
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
