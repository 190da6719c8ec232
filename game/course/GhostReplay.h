#pragma once
#include <optional>
#include <string>
#include <vector>

// An earlier workout's distance over time, played back: metres at any moment
// (linear between its seconds), and the moment it reached a distance. Before
// its start it stands at its first distance; after its last second it stays
// where it ended.
class GhostReplay {
 public:
  GhostReplay() = default;
  // Metres at second 0, 1, 2, ...; a value below the one before it (a
  // damaged file) is taken as the one before, so the ghost never runs back.
  explicit GhostReplay(std::vector<float> distanceAt);

  bool empty() const { return distanceAt_.empty(); }
  // Seconds from the start to the last sample.
  double duration() const { return distanceAt_.empty() ? 0 : static_cast<double>(distanceAt_.size() - 1); }
  double finalDistance() const { return distanceAt_.empty() ? 0 : distanceAt_.back(); }

  double DistanceAt(double t) const;
  // The first moment the ghost had covered `metres`; none when it never did.
  std::optional<double> TimeAt(double metres) const;
  // Metres a second at `t` (0 before the start and after the end).
  double SpeedAt(double t) const;

 private:
  std::vector<float> distanceAt_;
};

// The gap label's text for a player who had covered `metres` at `seconds` of
// the workout: "领先 12m" while at or ahead of the ghost (whole metres), else
// "落后 3.4s", the seconds since the ghost was at the player's distance.
std::string GhostGapText(const GhostReplay& ghost, double metres, double seconds);
