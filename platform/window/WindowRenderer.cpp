/*
 * Draws one frame with OpenGL: the main camera's scene first, then the canvas batches blended over
 * it from one shared vertex and index buffer. Init must succeed before Render, since it makes the
 * program, textures and batcher that the canvas pass uses. Building the canvases comes before the
 * atlas upload, so glyph rows changed by then reach the texture before a canvas draw samples them.
 * ReadPixels takes the finished picture back out of the framebuffer.
 */
#include "platform/window/WindowRenderer.h"

#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/window/Gl.h"

namespace platform::window {
namespace {

const char* UI_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
void main() {
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The clip rectangle is in framebuffer pixels from the bottom left: x and y hold the lower corner,
// z and w the upper. Testing it per fragment lets elements with different clips share one draw
// call.
const char* UI_FRAGMENT_SHADER = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w)
    discard;
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

void ViewportOf(const Camera& camera) {
  const Rect r = camera.PixelRect();
  glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
             static_cast<GLsizei>(r.height));
}

}  // namespace

WindowRenderer::WindowRenderer() : _scene(_textures) {}

// Needs the GL context still current. Names still zero, left by an Init that stopped early, are
// skipped.
WindowRenderer::~WindowRenderer() {
  if (_uiVao) glDeleteVertexArrays(1, &_uiVao);
  if (_uiVbo) glDeleteBuffers(1, &_uiVbo);
  if (_uiIbo) glDeleteBuffers(1, &_uiIbo);
  if (_uiProgram) glDeleteProgram(_uiProgram);
  if (_white) glDeleteTextures(1, &_white);
  if (_atlas) glDeleteTextures(1, &_atlas);
}

bool WindowRenderer::Init(const FontFiles& fonts, std::string& error) {
  if (!_glyphs.Open(fonts, error)) return false;
  if (!_scene.InitGl(error)) return false;
  _uiProgram = gl::BuildProgram(UI_VERTEX_SHADER, UI_FRAGMENT_SHADER, error);
  if (!_uiProgram) return false;
  _uMatrix = glGetUniformLocation(_uiProgram, "uMatrix");
  _uTexture = glGetUniformLocation(_uiProgram, "uTexture");

  const uint8_t white[4] = {255, 255, 255, 255};
  _white = gl::CreateTexture(1, 1, white, false);
  _atlas = gl::CreateTexture(GlyphAtlas::SIZE, GlyphAtlas::SIZE, _glyphs.Pixels(), true);
  _atlasGeneration = _glyphs.Generation();
  int first = 0, end = 0;
  // The texture was just created from all the pixels, so the pending dirty range is taken and
  // dropped.
  _glyphs.TakeDirtyRows(first, end);
  _canvas = std::make_unique<CanvasBatcher>(_textures, &_glyphs, _atlas);

  glGenVertexArrays(1, &_uiVao);
  glBindVertexArray(_uiVao);
  glGenBuffers(1, &_uiVbo);
  glGenBuffers(1, &_uiIbo);
  glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
  // This binding is recorded in the vertex array, so binding _uiVao later brings the index buffer
  // back with it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, clip)));
  glBindVertexArray(0);
  return true;
}

void WindowRenderer::Render(RenderWorld& world, int pixelWidth, int pixelHeight) {
  _stats = {};
  // glClear obeys the scissor box and the depth mask, so both are opened before the whole window
  // is cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, pixelWidth, pixelHeight);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Outside the camera test, so trails are recorded in frames with no main camera too.
  SceneRenderer::RecordTrails(world, world.GetEngine().GetTimeState().time);
  if (Camera* camera = world.MainCamera()) {
    const Rect r = camera->PixelRect();
    // glClear ignores the viewport; the scissor keeps the camera's background inside its own
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
              static_cast<GLsizei>(r.height));
    const Color& bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ViewportOf(*camera);
    _scene.Collect(world, *camera);
    _scene.Draw(*camera, _white);
    _stats.drawCalls += static_cast<int>(_scene.Batches().size());
    _stats.sceneInstances = _scene.Instances().size();
  }
  DrawCanvases(world, pixelWidth, pixelHeight);
}

void WindowRenderer::UploadAtlas() {
  int first = 0, end = 0;
  if (!_glyphs.TakeDirtyRows(first, end)) return;
  glBindTexture(GL_TEXTURE_2D, _atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::SIZE, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                  _glyphs.Pixels() + static_cast<size_t>(first) * GlyphAtlas::SIZE * 4);
}

void WindowRenderer::DrawCanvases(RenderWorld& world, int pixelWidth, int pixelHeight) {
  _canvas->Build(world.GetEngine());
  const auto& batches = _canvas->Batches();
  if (batches.empty()) return;
  UploadAtlas();
  _stats.uiTriangles = _canvas->Indices().size() / 3;
  glBindVertexArray(_uiVao);
  gl::Upload(GL_ARRAY_BUFFER, _uiVbo, _uiVboCapacity, _canvas->Vertices().data(),
             _canvas->Vertices().size() * sizeof(UiVertex));
  gl::Upload(GL_ELEMENT_ARRAY_BUFFER, _uiIbo, _uiIboCapacity, _canvas->Indices().data(),
             _canvas->Indices().size() * sizeof(uint32_t));
  glUseProgram(_uiProgram);
  glUniform1i(_uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one: 0.5 drawn over an opaque 1 gives 0.5 + 0.5 = 1, where
  // GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Canvases overlap by batch order alone; if they wrote depth, an earlier one could reject a
  // later one in the world pass.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  // One unit per pixel from the bottom left: in a window 800 pixels wide, x = 400 lands at clip x
  // = 0, the middle.
  const Mat4 overlay = glm::ortho(0.0f, static_cast<float>(pixelWidth), 0.0f, static_cast<float>(pixelHeight), -100000.0f,
                                  100000.0f);
  const Camera* current = nullptr;
  // Starting at -1 makes the first batch set its matrix and viewport even when its camera is null,
  // which alone would look unchanged.
  int currentPass = -1;
  for (const UiBatch& b : batches) {
    if (static_cast<int>(b.pass) != currentPass || b.camera != current) {
      currentPass = static_cast<int>(b.pass);
      current = b.camera;
      Mat4 m = overlay;
      if (b.camera) {
        m = b.camera->ProjectionMatrix() * b.camera->ViewMatrix();
        ViewportOf(*b.camera);
      } else {
        glViewport(0, 0, pixelWidth, pixelHeight);
      }
      // World canvases sit in the scene and are hidden by what stands in front of them.
      if (b.pass == UiPass::World) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
      glUniformMatrix4fv(_uMatrix, 1, GL_FALSE, &m[0][0]);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // firstIndex counts indices but GL takes a byte offset: index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++_stats.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void WindowRenderer::ReadPixels(int pixelWidth, int pixelHeight, Image8& out) const {
  out.width = pixelWidth;
  out.height = pixelHeight;
  out.rgba.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);
  std::vector<uint8_t> rows(out.rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t row = static_cast<size_t>(pixelWidth) * 4;
  // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output row
  // 0 takes row 2.
  for (int y = 0; y < pixelHeight; ++y)
    std::memcpy(&out.rgba[row * y], &rows[row * (pixelHeight - 1 - y)], row);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
}

}  // namespace platform::window
