// The renderer's warm-up: software rasterisers build a shader variant the first time a program
// meets a new combination of blending, depth and texture formats, which costs a frame or two
// when it happens mid-run. Drawing one speck in every combination the game uses, once, after
// the first frame is on screen, moves that cost to the loading picture or the menu: a step a
// frame (a few milliseconds each), on frames that are not hurried, so neither the loading nor
// the menu's fly-in misses a beat.

#include <array>

#include "engine/platform/sdl/gl_api.hpp"
#include "engine/platform/sdl/gl_renderer.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

bool GlRenderer::WarmUpStep() {
  if (!warmingUp_ || !LinkScenePrograms()) return false;
  switch (warmUpStep_++) {
    case 0: WarmUpMeshes(); break;
    case 1: {
      FrameView view;
      DrawBackground(view);  // at the far plane
      break;
    }
    case 2: WarmUpInterface(); break;
    default: warmingUp_ = false; return false;
  }
  // The speck is cleared, and the next frame drawn in full.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  invalid_ = true;
  warmingUp_ = warmUpStep_ < 3;
  return true;
}

void GlRenderer::WarmUpMeshes() {
  // A speck in the lower left corner.
  const std::array<Vertex, 3> speck{{{Vec3(-1.0f, -1.0f, 0.0f), Vec3(0, 0, 1)},
                                     {Vec3(-0.99f, -1.0f, 0.0f), Vec3(0, 0, 1)},
                                     {Vec3(-1.0f, -0.99f, 0.0f), Vec3(0, 0, 1)}}};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof speck, speck.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));

  // Meshes: opaque and see-through, either winding (mirrored objects flip it).
  FrameView view;
  view.fade = Vec3(0.0f, -1.0f, 1.0f);
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, &view.viewProj[0][0]);
  const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  glUniformMatrix3fv(uNormal_, 1, GL_FALSE, identity3);
  glUniform1f(uAlpha_, 0.5f);
  glUniform3f(uFade_, 0.0f, -1.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (const bool blended : {false, true}) {
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    for (const GLenum winding : {GL_CCW, GL_CW}) {
      glFrontFace(winding);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
}

void GlRenderer::WarmUpInterface() {
  // Plain shapes, text coverage and colour pictures with mipmaps.
  GLuint textures[2] = {0, 0};
  glGenTextures(2, textures);
  const std::uint8_t texel[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, texel);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);  // a whole chain at 1x1
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uiVertices_.clear();
  uiBatches_.clear();
  PushQuad(Vec2(0.0f), Vec2(2.0f), Vec2(0, 1), Vec2(1, 0), Color(1, 1, 1, 0.5f), 1.0f, 1, 0, 0);
  PushQuad(Vec2(0.0f), Vec2(2.0f), Vec2(0, 1), Vec2(1, 0), Color(1, 1, 1, 0.5f), 0.0f, 0, textures[0], 2);
  PushQuad(Vec2(0.0f), Vec2(2.0f), Vec2(0, 1), Vec2(1, 0), Color(1, 1, 1, 0.5f), 0.0f, 0, textures[1], 1);
  FlushUi(Vec2(64.0f));
  uiVertices_.clear();
  uiBatches_.clear();

  glDeleteTextures(2, textures);
}

}  // namespace engine
