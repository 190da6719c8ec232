#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/render/backend/Gl.h"

namespace fe {

// How the scene's edges are smoothed: by multisampling it, or by one pass
// over the finished picture that blends across the edges it finds there.
enum class EdgeSmoothing { None, Multisample, PostPass };

// Where the 3D scene is drawn: a buffer of the window's size (multisampled,
// or a texture for the pass over it, maybe smaller), turned into the window's own picture
// once the scene is done; the UI is then drawn over that. Without smoothing
// (or where the driver refuses the buffers) it is the window's buffer.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // `versionLine` as GlRenderer's; `samples` for multisampling (the
  // driver's most if it offers fewer).
  bool Init(const std::string& versionLine, EdgeSmoothing smoothing, int samples, std::string* error);
  EdgeSmoothing smoothing() const { return smoothing_; }
  // With the pass over the picture, the scene may be drawn at a fraction of
  // the window's size (0.5..1) and drawn up to it: the pass's filtered look
  // then smooths the edges too. Multisampled scenes keep the window's size.
  void SetScale(float scale);
  // Binds the buffers for a window of `size`, made anew when it changed.
  void Begin(glm::ivec2 size);
  // The pixels the scene is drawn into, as Begin made them.
  glm::ivec2 drawSize() const { return smoothing_ == EdgeSmoothing::None ? window_ : size_; }
  // Turns the scene into the window's picture and binds the window's buffer.
  void Resolve();
  // The depth buffer's bits, of the buffer Begin bound; 0 if unknown.
  int depthBits() const;

 private:
  bool make(glm::ivec2 size);
  void release();
  EdgeSmoothing smoothing_ = EdgeSmoothing::None;
  int samples_ = 0;
  // OpenGL ES resolves samples only into a buffer of their own format, so
  // they go through one of those on the way to the window's.
  bool es_ = false;
  float scale_ = 1;
  glm::ivec2 window_{0}, size_{0};
  GLuint fbo_ = 0, color_ = 0, depth_ = 0, texture_ = 0;
  GLuint singleFbo_ = 0, single_ = 0;  // the resolved samples, on ES
  GLuint program_ = 0, vao_ = 0;       // the pass over the picture
  GLuint upscale_ = 0;                 // the pass over a smaller picture
};

}  // namespace fe
