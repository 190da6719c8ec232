/*
 * Gives the scene a framebuffer to draw into and then brings the result to the window. Init
 * settles the smoothing method and builds the shaders it needs; Begin makes or reuses buffers of
 * the right size and binds them; Resolve copies, filters or enlarges the picture into framebuffer
 * 0. Begin must come before the scene's draws and Resolve after them, each frame. If the buffers
 * cannot be made, smoothing_ becomes None and the scene goes directly to the window.
 */
#include "engine/render/backend/SceneTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/backend/GlProgram.h"

namespace fe {
namespace {

// One triangle that covers the screen without a vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3), and the parts outside the window are clipped.
const char* kFullScreenVs = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Where a pixel differs in brightness from either of its diagonal 2x2
// neighbourhoods (one filtered look each), it is blended toward their mean,
// the more the stronger the edge: a staircase's steps and a thin line's
// rims take values between the two sides. Three looks a pixel: a software
// rasteriser pays for every one (a blend along the edge's own direction took
// nine and cost more than the whole scene).
const char* kSmoothFs = R"(
uniform mediump sampler2D uScene;
uniform vec2 uTexel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec3 m = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec3 a = texture(uScene, uv + 0.5 * uTexel).rgb;
  vec3 b = texture(uScene, uv - 0.5 * uTexel).rgb;
  float lm = luma(m);
  float edge = clamp(max(abs(luma(a) - lm), abs(luma(b) - lm)) * 6.0 - 0.15, 0.0, 1.0);
  fragColor = vec4(mix(m, 0.5 * (a + b), edge), 1.0);
}
)";

// A smaller picture drawn up to the window: one filtered look a pixel, which
// blends each edge over a pixel and a third of the window's.
const char* kUpscaleFs = R"(
uniform mediump sampler2D uScene;
uniform vec2 uWindowTexel;
void main() {
  fragColor = vec4(texture(uScene, gl_FragCoord.xy * uWindowTexel).rgb, 1.0);
}
)";

}  // namespace

SceneTarget::~SceneTarget() {
  release();
  if (program_) glDeleteProgram(program_);
  if (upscale_) glDeleteProgram(upscale_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneTarget::Init(const std::string& versionLine, EdgeSmoothing smoothing, int samples, std::string* error) {
  // ES version lines end in " es", as in "#version 300 es".
  es_ = versionLine.find(" es") != std::string::npos;
  smoothing_ = smoothing;
  if (smoothing == EdgeSmoothing::Multisample) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 where the driver offers 4 gives 4. Fewer than 2 samples smooth nothing, so the
    // pass over the picture takes over.
    samples_ = std::clamp(samples, 0, std::max(most, 0));
    if (samples_ < 2) smoothing_ = EdgeSmoothing::PostPass;
  }
  // Tests the member and not the argument, because the step above may just have switched to
  // PostPass.
  if (smoothing_ == EdgeSmoothing::PostPass) {
    program_ = LinkProgram(versionLine, kFullScreenVs, kSmoothFs, error);
    // Not tried after a failed first link, so `error` still describes that failure.
    upscale_ = program_ ? LinkProgram(versionLine, kFullScreenVs, kUpscaleFs, error) : 0;
    if (!program_ || !upscale_) return false;
    for (GLuint p : {program_, upscale_}) {
      glUseProgram(p);
      glUniform1i(glGetUniformLocation(p, "uScene"), 0);
    }
    // Stays empty, since the vertices come from gl_VertexID, but a core profile refuses to draw
    // without a vertex array bound.
    glGenVertexArrays(1, &vao_);
  }
  return true;
}

void SceneTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (singleFbo_) glDeleteFramebuffers(1, &singleFbo_);
  for (GLuint* rb : {&color_, &depth_, &single_})
    if (*rb) glDeleteRenderbuffers(1, rb);
  if (texture_) glDeleteTextures(1, &texture_);
  // Zeroed names make a second release harmless, and the zero size makes the next Begin see a
  // mismatch and build again.
  fbo_ = color_ = depth_ = texture_ = singleFbo_ = single_ = 0;
  size_ = glm::ivec2(0);
}

// Expects release() to have run, as it overwrites the old names. It may leave either framebuffer
// bound; Begin binds the right one afterwards.
bool SceneTarget::make(glm::ivec2 size) {
  size_ = size;
  auto renderbuffer = [&](GLuint& rb, GLenum format, int samples) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // With 0 samples this is ordinary single-sample storage. Colour and depth must have the same
    // sample count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  };
  const int samples = smoothing_ == EdgeSmoothing::Multisample ? samples_ : 0;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The pass reads the picture in a shader, so its colour must be a texture; a blit can work from
  // a renderbuffer.
  if (smoothing_ == EdgeSmoothing::PostPass) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture lacks. Linear filtering
    // also gives the shaders their average of four pixels in one look.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Looks just outside the picture repeat its border instead of fetching from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  } else {
    renderbuffer(color_, GL_RGBA8, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  }
  renderbuffer(depth_, GL_DEPTH_COMPONENT24, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && samples > 0 && es_) {
    renderbuffer(single_, GL_RGBA8, 0);
    glGenFramebuffers(1, &singleFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, singleFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, single_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  return complete;
}

// Takes effect at the next Begin, which compares the scaled size with the buffers it has.
void SceneTarget::SetScale(float scale) { scale_ = std::clamp(scale, 0.5f, 1.f); }

void SceneTarget::Begin(glm::ivec2 size) {
  window_ = size;
  glm::ivec2 want = size;
  // 1280x720 at 0.75 gives 960x540. The lower bound of 1 keeps a tiny window from rounding to an
  // empty buffer.
  if (smoothing_ == EdgeSmoothing::PostPass && scale_ < 1)
    want = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale_)), glm::ivec2(1));
  if (smoothing_ != EdgeSmoothing::None && want != size_) {
    release();
    if (!make(want)) {
      // Drawn straight into the window then: rough edges, but a picture.
      log::Linef("render: the driver refused a scene buffer of {}x{}; edges are not smoothed", size.x, size.y);
      release();
      // Later frames do not try again: Begin skips the buffers while this is None, and only Init
      // sets another method.
      smoothing_ = EdgeSmoothing::None;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, smoothing_ == EdgeSmoothing::None ? 0 : fbo_);
}

void SceneTarget::Resolve() {
  if (smoothing_ == EdgeSmoothing::None) return;
  if (smoothing_ == EdgeSmoothing::PostPass) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // State left by the scene could hide or tint the full-screen triangle, so it is switched off.
    // It stays off afterwards, apart from the depth mask.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, window_.x, window_.y);
    // Equal sizes take the edge-smoothing pass; a smaller scene takes the upscale, whose filtering
    // does the softening.
    if (size_ == window_) {
      glUseProgram(program_);
      glUniform2f(glGetUniformLocation(program_, "uTexel"), 1.f / static_cast<float>(size_.x),
                  1.f / static_cast<float>(size_.y));
    } else {
      glUseProgram(upscale_);
      glUniform2f(glGetUniformLocation(upscale_, "uWindowTexel"), 1.f / static_cast<float>(window_.x),
                  1.f / static_cast<float>(window_.y));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth clears obey the mask, so leaving it off would stop the next frame's clear of the depth
    // buffer.
    glDepthMask(GL_TRUE);
    return;
  }
  auto blit = [&](GLuint from, GLuint to) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Colour only, and between equal rectangles: a multisampled source cannot be scaled while it
    // is resolved.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  };
  // singleFbo_ exists only for multisampling on ES: the first blit resolves the samples, the
  // second copies the result to the window.
  if (singleFbo_) {
    blit(fbo_, singleFbo_);
    blit(singleFbo_, 0);
  } else {
    blit(fbo_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int SceneTarget::depthBits() const {
  GLint bits = 0;
  // Asks about the framebuffer bound now, so it belongs between Begin and Resolve. The window's
  // own buffer calls its depth GL_DEPTH, a made one GL_DEPTH_ATTACHMENT; the wrong name is a GL
  // error.
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                        smoothing_ == EdgeSmoothing::None ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  return glGetError() == GL_NO_ERROR ? bits : 0;
}

}  // namespace fe
