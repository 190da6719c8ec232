#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace apptest {

// How a child's random generator is seeded.
enum class Seed {
  // "--seed 1" before the arguments, unless they give a seed themselves or a
  // replay (which brings the recorded one): every run can be repeated.
  Fixed,
  // As a person starts it: the executable takes a seed from the clock.
  FromTheClock,
};
// The arguments a child gets for `args` and `seed`.
std::vector<std::string> SeededArgs(const std::vector<std::string>& args, Seed seed = Seed::Fixed);

// The fitgame executable run as a child with pipes on its standard streams
// (the build's, or the one FITGAME_CHILD_EXE names: to compare two builds).
// Every wait is bounded; a child still running at the end is killed.
class ChildProcess {
 public:
  // `env` entries ("NAME=value") are added to the child's environment.
  explicit ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                        Seed seed = Seed::Fixed);
  ~ChildProcess();
  void Write(const std::string& text);
  void CloseInput();
  // The next line of standard output, or nullopt after `ms` or at its end.
  std::optional<std::string> ReadLine(int ms = 10000);
  // Reads lines until one starts with `prefix` (returned) or `ms` pass.
  std::optional<std::string> WaitFor(const std::string& prefix, int ms = 10000);
  // Exit code (-1 when it had to be killed after `ms`); reads the rest of
  // the output into lines().
  int Wait(int ms = 30000);
  // As Wait, reading standard error only: standard output stays a pipe
  // nobody reads (a host that stopped reading).
  int WaitLeavingOutputUnread(int ms = 30000);
  // Bytes of standard output the child wrote that nobody has read yet.
  size_t UnreadOutputBytes() const;
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& errors() const { return err_; }
  // Sends the child a signal (SIGTERM, SIGINT: a person stopping it).
  void Signal(int sig);

 private:
  void pump(int ms, bool output = true);
  int reap(int ms, bool output);
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, errFd_ = -1;
  std::string outBuf_, err_;
  std::vector<std::string> lines_;
  size_t read_ = 0;
  bool outDone_ = false;
  bool errDone_ = false;
};

struct RunResult {
  int code;
  std::vector<std::string> lines;
  std::string errors;
  bool Has(const std::string& line) const;
  std::vector<std::string> Starting(const std::string& prefix) const;
};
// Runs fitgame to its end with `input` on standard input.
RunResult RunFitgame(const std::vector<std::string>& args, const std::string& input = "", int ms = 60000,
                     const std::vector<std::string>& env = {}, Seed seed = Seed::Fixed);

}  // namespace apptest
