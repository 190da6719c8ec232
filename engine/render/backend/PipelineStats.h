#pragma once
#include "engine/render/backend/Gl.h"

namespace fe {

// GL's own count of the triangles submitted and fragments shaded over a
// frame (ARB_pipeline_statistics_query, core in 4.6; Mesa has it from 4.5).
// Queries rotate over a few frames so a result is read only once the GPU
// (llvmpipe's threads) has it: reading one sooner would wait for the
// rasteriser and change the timing being measured.
class PipelineStats {
 public:
  PipelineStats() = default;
  ~PipelineStats();
  PipelineStats(const PipelineStats&) = delete;
  PipelineStats& operator=(const PipelineStats&) = delete;

  // False (and no figures) where the driver lacks the queries.
  bool Init();
  void Begin();
  void End();
  // The newest finished frame's figures; -1 until one is in.
  double triangles() const { return triangles_; }
  double fragments() const { return fragments_; }

 private:
  static constexpr int kSlots = 3;
  GLuint primitives_[kSlots] = {}, fragmentsQ_[kSlots] = {};
  bool pending_[kSlots] = {};
  int slot_ = 0;
  bool ready_ = false;
  double triangles_ = -1, fragments_ = -1;
};

}  // namespace fe
