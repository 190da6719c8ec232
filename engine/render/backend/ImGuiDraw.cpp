/*
 * Turns one frame of Dear ImGui draw data into GL draws. Render sets the fixed state and
 * projection, uploads each draw list, and has SplitUiRuns cut each command into runs that go to
 * the textured or the solid program, blended or not. The programs and the vertex layout are made
 * by ready() on the first frame that has something to draw. Render tracks program, texture and
 * blending, so it issues a GL state change only where a run differs from the one before. All of
 * it, the destructor included, needs the GL context to be current.
 */
#include "engine/render/backend/ImGuiDraw.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/backend/GlProgram.h"
#include "engine/render/backend/UiRuns.h"

namespace fe {
namespace {

// Both programs are built from this one source. With TEXTURED defined the texture coordinate is
// passed on; without it aUv goes unused.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  vColor = aColor;
#ifdef TEXTURED
  vUv = aUv;
#endif
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

const char* kUiFs = R"(
in vec4 vColor;
void main() {
#ifdef TEXTURED
  fragColor = vColor * texture(uTex, vUv);
#else
  fragColor = vColor;
#endif
}
)";

// ImTextureID is passed around as an opaque id; here it carries a GL texture name, so it goes
// through an integer of pointer width before it is narrowed.
GLuint textureOf(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<intptr_t>(id)); }

}  // namespace

// A name of 0 means the object was never made, as when nothing was drawn or the programs failed to
// link.
ImGuiDraw::~ImGuiDraw() {
  if (textured_) glDeleteProgram(textured_);
  if (solid_) glDeleteProgram(solid_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool ImGuiDraw::ready() {
  // vao_ is made only after both programs link, so it doubles as the "built" flag. failed_ keeps a
  // broken shader from being compiled and logged again each frame.
  if (vao_ || failed_) return !failed_;
  std::string error;
  textured_ = LinkProgram(version_, kUiVs, kUiFs, &error, "#define TEXTURED\n");
  // Skipped when the first link failed, so `error` keeps that message and the one test of solid_
  // covers both programs.
  solid_ = textured_ ? LinkProgram(version_, kUiVs, kUiFs, &error) : 0;
  if (!solid_) {
    log::Linef("ui: the UI shaders did not build ({}); the UI is not drawn", error);
    failed_ = true;
    return false;
  }
  glUseProgram(textured_);
  glUniform1i(glGetUniformLocation(textured_, "uTex"), 0);
  texturedProj_ = glGetUniformLocation(textured_, "uProj");
  solidProj_ = glGetUniformLocation(solid_, "uProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is stored in the vertex array; the GL_ARRAY_BUFFER binding is not,
  // which is why Render binds vbo_ again before uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  constexpr GLsizei stride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // The colour is four bytes, normalised: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  return true;
}

int ImGuiDraw::Render(const ImDrawData* d) {
  // Nothing to draw returns 0 before the programs are touched; -1 is kept for "could not draw",
  // which makes the caller fall back.
  if (!d || d->CmdListsCount == 0) return 0;
  const ImVec2 scale = d->FramebufferScale;
  const int fbW = static_cast<int>(d->DisplaySize.x * scale.x), fbH = static_cast<int>(d->DisplaySize.y * scale.y);
  if (fbW <= 0 || fbH <= 0) return 0;
  if (!ready()) return -1;

  glViewport(0, 0, fbW, fbH);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so the target's alpha builds up as coverage: 0.5 drawn over 1 gives
  // 0.5 + 0.5 = 1, and an opaque target stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float l = d->DisplayPos.x, r = l + d->DisplaySize.x, t = d->DisplayPos.y, b = t + d->DisplaySize.y;
  // Column-major orthographic matrix: x from l..r to -1..1, and y from t..b to 1..-1, because
  // ImGui's y grows downwards.
  const float proj[16] = {2 / (r - l),       0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                          (t + b) / (b - t), 0, 1};
  for (GLuint p : {textured_, solid_}) {
    glUseProgram(p);
    glUniformMatrix4fv(p == textured_ ? texturedProj_ : solidProj_, 1, GL_FALSE, proj);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);

  const ImTextureID atlas = ImGui::GetIO().Fonts->TexID;
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  // These starting values match no linked program and neither blend state, so the first run sets
  // both whatever was left before.
  GLuint program = 0, texture = 0;
  int blending = -1, calls = 0;
  for (int n = 0; n < d->CmdListsCount; ++n) {
    const ImDrawList* list = d->CmdLists[n];
    // Each list replaces the whole content of both buffers, so the offsets in its commands count
    // from the start of that list.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& c : list->CmdBuffer) {
      if (c.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must not be
        // called.
        if (c.UserCallback != ImDrawCallback_ResetRenderState) c.UserCallback(list, &c);
        continue;
      }
      // The clip rectangle in framebuffer pixels, GL's y up.
      const float x0 = (c.ClipRect.x - l) * scale.x, y0 = (c.ClipRect.y - t) * scale.y;
      const float x1 = (c.ClipRect.z - l) * scale.x, y1 = (c.ClipRect.w - t) * scale.y;
      if (x1 <= x0 || y1 <= y0 || c.ElemCount == 0) continue;
      // GL measures the scissor from the bottom: with fbH 720, a clip from y 100 to 300 starts at
      // 720 - 300 = 420 and is 200 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbH) - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
      const ImDrawIdx* idx = list->IdxBuffer.Data + c.IdxOffset;
      const ImDrawVert* vtx = list->VtxBuffer.Data + c.VtxOffset;
      for (const UiRun& run : SplitUiRuns(vtx, idx, c.ElemCount, white, c.TextureId == atlas)) {
        const bool textured = run.paint == UiPaint::kTextured;
        const GLuint p = textured ? textured_ : solid_;
        if (p != program) glUseProgram(program = p);
        if (textured && textureOf(c.TextureId) != texture)
          glBindTexture(GL_TEXTURE_2D, texture = textureOf(c.TextureId));
        const int blend = run.paint != UiPaint::kOpaque;
        if (blend != blending) {
          blending = blend;
          if (blend)
            glEnable(GL_BLEND);
          else
            glDisable(GL_BLEND);
        }
        const auto count = static_cast<GLsizei>(run.count);
        const GLenum type = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        // A byte offset into the bound index buffer, not an address: IdxOffset 300 and run.first 6
        // with 2-byte indices give 612.
        void* at = reinterpret_cast<void*>((c.IdxOffset + run.first) * sizeof(ImDrawIdx));
        // A vertex offset comes only with lists too long for 16-bit indices,
        // where the context has base vertices (GL 3.2; GLES 3.0 has not).
        if (c.VtxOffset == 0)
          glDrawElements(GL_TRIANGLES, count, type, at);
        else
          glDrawElementsBaseVertex(GL_TRIANGLES, count, type, at, static_cast<GLint>(c.VtxOffset));
        // Counts runs, not commands: a command split into three runs adds three.
        ++calls;
      }
    }
  }
  // Scissoring must not stay on, since it would also limit later clears to the last clip
  // rectangle.
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

}  // namespace fe
