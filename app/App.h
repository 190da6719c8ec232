#pragma once

namespace fitgame {
// Parses the command line, sets up the host and the window (or headless) and
// runs the game. Returns the process exit code.
int RunApp(int argc, char** argv);
}  // namespace fitgame
