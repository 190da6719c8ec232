#pragma once

namespace fitgame {

// How far one protocol line (@frames, @seconds) or one record entry (its game
// time and frame) may take the game: past these a run would outlast anyone
// waiting for it (1e6 s is eleven days of game time).
inline constexpr long kMaxRunFrames = 100'000'000L;
inline constexpr double kMaxRunSeconds = 1e6;

}  // namespace fitgame
