#pragma once

namespace fitgame {

// How far one protocol line (@frames, @seconds) or one record entry (its game
// time and frame) may take the game: past these a run would outlast anyone
// waiting for it (1e6 s is eleven days of game time).
inline constexpr long kMaxRunFrames = 100'000'000L;
inline constexpr double kMaxRunSeconds = 1e6;

// The fixed clock's frame rates every way in takes (the command line, a
// record's header, the C interface): below one a frame would take a second
// of game time or more, and a tiny rate pushes the clock out of range.
inline constexpr double kMinFps = 1;
inline constexpr double kMaxFps = 1000;

}  // namespace fitgame
