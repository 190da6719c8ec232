#pragma once
#include <string>
#include <vector>

namespace fitgame {
// The executable: parses the command line, sets up the host, the window (or
// headless) and the run, and runs the game. Returns the process exit code.
int RunApp(const std::vector<std::string>& args);
}  // namespace fitgame
