#pragma once
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/backend/Gl.h"
#include "engine/render/backend/SceneTarget.h"
#include "engine/render/backend/SunMap.h"

namespace fe {

struct SurfaceDetail;

// Draws a FrameSetup: the sky gradient, then the meshes, lit by one
// directional light with ambient and distance fog. Meshes are instanced: one
// draw call per distinct mesh.
class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // `versionLine` is "#version 330 core" on the desktop, "#version 300 es"
  // for GLES 3.0; the shader bodies are the same.
  bool Init(const std::string& versionLine, std::string* error);
  // A frame in two steps: Prepare sorts and batches it (CPU work, and the
  // upload of meshes seen for the first time), Submit makes the draw calls.
  // Prepare may run while the last frame is still being rasterised.
  void Prepare(const FrameSetup& frame, glm::ivec2 viewport);
  void Submit();
  void Draw(const FrameSetup& frame, glm::ivec2 viewport) {
    Prepare(frame, viewport);
    Submit();
  }
  // Draws the last frame again (a screenshot after the frame was shown).
  void Redraw();
  // What is drawn from the next frame on (see RenderTier).
  void SetTier(RenderTier tier);
  RenderTier tier() const { return tier_; }
  // GL draw calls the last Draw or Redraw made.
  int drawCalls() const { return drawCalls_; }

 private:
  // Big data meshes (a stadium's stands) are cut into chunks by place, so a
  // chunk out of view costs no vertex work.
  struct Chunk {
    glm::vec3 lo, hi;  // object-space bounds
    GLsizei first, count;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    long lastUsed = 0;
    glm::vec3 lo{0}, hi{0};                 // object-space bounds
    bool faceNormals = false;               // lit per corner: see hasFaceNormals
    bool shadow = false;                    // a soft shade laid on what is under it
    const SurfaceDetail* detail = nullptr;  // the pattern drawn into its colour
    GLuint tex = 0;                         // the mesh's own texture, if it has one
    std::vector<Chunk> chunks;
  };
  struct Range {
    GLsizei first, count;
  };
  struct Batch {
    GpuMesh* mesh;
    size_t first, count;
    bool doubleSided, transparent, mirrored;
    std::vector<Range> ranges;  // index ranges to draw
    // How far back it is drawn, in steps of depth: a flat piece's push for
    // its layer of a stack (FlatLayers) and its renderer's own.
    int depthSteps;
  };
  void cullChunks(Batch& b, const glm::mat4& viewProj, const glm::mat4& model);
  GpuMesh* meshFor(const DrawItem& item);
  void drawBatches();
  void freeMesh(GpuMesh& m);
  void setDetail(GLuint program, const SurfaceDetail& d);  // on a detail program, in use

  // Sets the instance attributes for `b`'s instances, its mesh bound.
  void bindInstances(const Batch& b);
  void drawRanges(const Batch& b);
  // The sun's depth from the casters, with the high tier; false without.
  bool drawSunMap();

  GLuint programs_[2][2][2] = {};     // [lit per corner][textured][sun's shadows]
  GLuint detailPrograms_[2][2] = {};  // [bands][sun's shadows]
  GLuint skyProgram_ = 0, shadowProgram_ = 0, emptyVao_ = 0, instanceVbo_ = 0;
  GLuint sunDepthPrograms_[2] = {};  // [textured]
  std::unordered_map<std::string, GpuMesh> meshes_;
  std::vector<float> instances_;
  std::vector<float> levels_;  // per item: height of a flat, level item; NaN for the rest
  std::vector<Batch> batches_;
  std::vector<Batch> sunBatches_;  // what casts the sun's shadows
  glm::mat4 sunViewProj_{1};
  SunMap sunMap_;
  std::vector<DrawSortKey> sortKeys_;  // per item, this frame (views of its mesh keys)
  FrameSetup last_;
  SceneTarget target_;
  RenderTier tier_ = RenderTier::High;
  glm::ivec2 viewport_{0};
  long frame_ = 0;
  int drawCalls_ = 0;
  float offsetUnitsPerStep_ = 1;  // polygon-offset units a step of depth takes in this depth buffer
  std::vector<std::string> reported_;
};

}  // namespace fe
