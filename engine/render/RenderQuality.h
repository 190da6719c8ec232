#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace fe {

// What the renderer draws. Every tier keeps the contact shadows under the
// characters, the anti-aliasing and the textures; the high tier adds the
// sun's shadows.
enum class RenderTier { Low, High };

// What was asked for: a tier, or auto (the high tier while the machine holds
// the frame budget with it, else the low one).
enum class RenderQuality { Low, High, Auto };

// "low", "high", "auto"; nothing for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
const char* TierName(RenderTier tier);

// Decides the tier for auto from the time each frame kept the renderer busy
// (the wall time of a frame less any wait for its slot). The first frames
// after a start or a change of tier are not counted (meshes and textures
// are uploaded then); after that, a run of frames whose 95th percentile is
// over the budget drops the high tier for good. One slow stretch is not
// enough: two runs in a row must be over, so a scene load or another
// program's burst does not cost the look for the rest of the session.
class TierGovernor {
 public:
  static constexpr double kBudgetMs = 16.7;
  // A display's vsync makes a frame that meets it a whole period long, just
  // under the budget; a frame over this missed it.
  static constexpr double kOverBudgetMs = kBudgetMs * 1.15;
  static constexpr int kSettleFrames = 60;
  static constexpr int kRunFrames = 120;

  explicit TierGovernor(RenderQuality asked);
  RenderTier tier() const { return tier_; }
  // Counts one frame; true when the tier changed with it.
  bool Frame(double busyMs);
  // The 95th percentile of the last run that dropped the tier, for the log.
  double lastP95() const { return lastP95_; }

 private:
  bool adaptive_;
  RenderTier tier_;
  int settle_ = kSettleFrames;
  int overRuns_ = 0;
  double lastP95_ = 0;
  std::vector<double> run_;
};

}  // namespace fe
