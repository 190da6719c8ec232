#pragma once
#include <string>

namespace fitgame {

struct Options;
class GameSession;

// The command line's training settings (workout, thresholds, top speed,
// heart-rate target, mute), once the session has reset the game's state.
// False with the reason when the workout cannot be played.
bool ApplyTraining(const Options& o, GameSession& session, std::string& error);

}  // namespace fitgame
