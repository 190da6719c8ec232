#pragma once
#include <imgui.h>

#include <string>

#include "engine/render/backend/Gl.h"

namespace fe {

// Draws Dear ImGui's draw data as its OpenGL 3 backend does (same picture),
// but paints each run of triangles as cheaply as it allows (UiRuns): solid
// shapes without the texture lookup, opaque ones without blending. The
// backend still owns the font texture. Programs are made on first use.
class ImGuiDraw {
 public:
  explicit ImGuiDraw(std::string glslVersion) : version_(std::move(glslVersion)) {}
  ~ImGuiDraw();
  ImGuiDraw(const ImGuiDraw&) = delete;
  ImGuiDraw& operator=(const ImGuiDraw&) = delete;

  // Draws `d`; GL draw calls made, or -1 when the programs could not be made.
  int Render(const ImDrawData* d);

 private:
  bool ready();

  std::string version_;
  bool failed_ = false;
  GLuint textured_ = 0, solid_ = 0;
  GLint texturedProj_ = -1, solidProj_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace fe
