/*
 * Turns quality names into settings and tiers into names, and moves an automatic renderer down to
 * the low tier after two slow runs of frames in succession.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace fe {

std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
  if (text == "low") return RenderQuality::Low;
  if (text == "high") return RenderQuality::High;
  if (text == "auto") return RenderQuality::Auto;
  return std::nullopt;
}

const char* TierName(RenderTier tier) { return tier == RenderTier::High ? "high" : "low"; }

TierGovernor::TierGovernor(RenderQuality asked)
    : adaptive_(asked == RenderQuality::Auto), tier_(asked == RenderQuality::Low ? RenderTier::Low : RenderTier::High) {
  run_.reserve(kRunFrames);
}

bool TierGovernor::Frame(double busyMs) {
  if (!adaptive_ || tier_ == RenderTier::Low) return false;
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  run_.push_back(busyMs);
  if (run_.size() < kRunFrames) return false;
  // With 120 frames the index is 114, which leaves five slower ones, so it takes at least six slow
  // frames to put a run over the limit.
  auto p95 = run_.begin() + static_cast<long>(run_.size() * 95 / 100);
  std::nth_element(run_.begin(), p95, run_.end());
  const double ms = *p95;
  run_.clear();
  overRuns_ = ms > kOverBudgetMs ? overRuns_ + 1 : 0;
  if (overRuns_ < 2) return false;
  lastP95_ = ms;
  tier_ = RenderTier::Low;
  return true;
}

}  // namespace fe
