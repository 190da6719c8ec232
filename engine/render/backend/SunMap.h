#pragma once
#include "engine/render/backend/Gl.h"

namespace fe {

// The sun's shadow map: a square depth texture the casters are drawn into
// from the sun, read back by the mesh shaders with filtered comparisons
// (each look the mean of four, for soft edges).
class SunMap {
 public:
  SunMap() = default;
  ~SunMap();
  SunMap(const SunMap&) = delete;
  SunMap& operator=(const SunMap&) = delete;

  // False (and nothing made) when the driver refuses the buffer.
  bool Init(int size);
  bool Ready() const { return fbo_ != 0; }
  // Binds the map for drawing into, its whole square the viewport, cleared.
  void Begin();
  // Binds the texture on `unit` for reading (or unbinds it).
  void BindTexture(GLenum unit, bool unbind = false) const;

 private:
  int size_ = 0;
  GLuint fbo_ = 0, texture_ = 0;
};

}  // namespace fe
