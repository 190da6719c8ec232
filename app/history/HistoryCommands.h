#pragma once
#include <string>

namespace fitgame {
struct Options;

// The command-line commands on the workout history (--history,
// --history-delete, --export). Each prints its result, or its reason on
// standard error, and returns the exit code; null when `o` asks for none.
bool WantsHistoryCommand(const Options& o);
int RunHistoryCommand(const Options& o);

// The history file the options name: --history-db or the default.
std::string HistoryPathOf(const Options& o);

}  // namespace fitgame
