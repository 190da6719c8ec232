/*
 * Sets up signal handling, then passes the arguments without the program name to RunApp, whose
 * result becomes the exit code.
 */
#include <csignal>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/LineSource.h"

namespace {
void OnStopSignal(int sig) {
  fitgame::g_stopSignal = sig;
  fitgame::g_stopRequested = true;
}
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // Writing to a closed pipe then returns an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  return fitgame::RunApp(std::vector<std::string>(argv + 1, argv + argc));
}
