/*
 * Runs the game's executable as a child and talks to it over three pipes. The constructor forks
 * and starts it, Write feeds its input, and pump is the one place that reads: it moves bytes from
 * the pipes into lines_ and err_, from which ReadLine and WaitFor serve the caller. Both Wait
 * forms go through reap, which closes the input, waits up to a deadline and kills a child that is
 * still running. RunFitgame does the whole sequence in one call.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace apptest {
namespace {

// The children's data folder: their workout history goes here, not into the
// home of whoever runs the tests. One per test program, removed as it ends.
const std::string& ChildDataHome() {
  static const std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/fitgame-test-home-" + std::to_string(getpid());
  }();
  // Registered once the name stands, so it runs before the name is
  // destroyed (exit handlers run in reverse order of registration).
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ec;
                                      std::filesystem::remove_all(dir, ec);
                                    }) == 0;
  (void)removedAtExit;
  return dir;
}

}  // namespace

std::vector<std::string> SeededArgs(const std::vector<std::string>& args, Seed seed) {
  const bool own =
      std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--seed" || a == "--replay"; });
  // With the fixed seed, {"--fps", "30"} becomes {"--seed", "1", "--fps", "30"}.
  if (seed == Seed::FromTheClock || own) return args;
  std::vector<std::string> seeded = {"--seed", "1"};
  seeded.insert(seeded.end(), args.begin(), args.end());
  return seeded;
}

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env, Seed seed) {
  int in[2], out[2], err[2];
  // Close-on-exec drops the child's spare pipe ends at execv, while the dup2 copies on 0, 1 and 2
  // stay open. Otherwise the child would hold the write end of its own input and never see it end.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return;
  // Called before the fork so that the name carries the test program's process id and the exit
  // handler is registered in the parent.
  const std::string& dataHome = ChildDataHome();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Set before the caller's entries, so an XDG_DATA_HOME given in env replaces it.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    for (const auto& e : env) {
      const size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    const char* other = std::getenv("FITGAME_CHILD_EXE");
    std::string exe = other && *other ? other : FITGAME_EXE;
    argv.push_back(exe.data());
    // argv points into exe and copy, so both must stay alive and unchanged until execv.
    std::vector<std::string> copy = SeededArgs(args, seed);
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers inherited from the parent, one
    // of which would delete the shared data folder.
    _exit(127);
  }
  // The parent must give up the child's ends: while it held a write end itself, reading would
  // never reach the end of the output.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_ = out[0];
  errFd_ = err[0];
  // Writing to a child that has already exited then returns an error, which ends Write, instead of
  // killing the test program.
  signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_, errFd_})
    if (fd >= 0) close(fd);
}

void ChildProcess::Write(const std::string& text) {
  size_t off = 0;
  while (in_ >= 0 && off < text.size()) {
    const ssize_t n = write(in_, text.data() + off, text.size() - off);
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

void ChildProcess::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

void ChildProcess::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

void ChildProcess::pump(int ms, bool output) {
  const bool readOut = output && !outDone_;
  // poll skips a negative descriptor, so a finished or unwanted stream is left out without
  // changing the indexes.
  pollfd fds[2] = {{readOut ? out_ : -1, POLLIN, 0}, {errDone_ ? -1 : errFd_, POLLIN, 0}};
  if (!readOut && errDone_) return;
  if (poll(fds, 2, ms) <= 0) return;
  char buf[65536];
  // A closed pipe may report POLLHUP alone; the read then returns 0 and marks the stream as done.
  if (fds[0].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
      outDone_ = true;
    } else {
      outBuf_.append(buf, static_cast<size_t>(n));
      // Only whole lines move on: "ab\ncd" yields "ab" and keeps "cd" until its newline arrives.
      for (size_t nl; (nl = outBuf_.find('\n')) != std::string::npos;) {
        lines_.push_back(outBuf_.substr(0, nl));
        outBuf_.erase(0, nl + 1);
      }
    }
  }
  if (fds[1].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = read(errFd_, buf, sizeof buf);
    if (n > 0)
      err_.append(buf, static_cast<size_t>(n));
    else
      errDone_ = true;
  }
}

std::optional<std::string> ChildProcess::ReadLine(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (read_ >= lines_.size() && !outDone_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pump(static_cast<int>(left.count()));
  }
  // Lines are passed over by index, not removed, so lines() still holds the ones already returned.
  if (read_ < lines_.size()) return lines_[read_++];
  return std::nullopt;
}

std::optional<std::string> ChildProcess::WaitFor(const std::string& prefix, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    // Lines that do not match are used up, so a later WaitFor will not find them.
    auto l = ReadLine(static_cast<int>(left.count()));
    if (!l) return std::nullopt;
    if (l->rfind(prefix, 0) == 0) return l;
  }
}

int ChildProcess::Wait(int ms) { return reap(ms, true); }

int ChildProcess::WaitLeavingOutputUnread(int ms) { return reap(ms, false); }

size_t ChildProcess::UnreadOutputBytes() const {
  int n = 0;
  return out_ >= 0 && ioctl(out_, FIONREAD, &n) == 0 ? static_cast<size_t>(n) : 0;
}

int ChildProcess::reap(int ms, bool output) {
  // A child that reads its input to the end can only finish once this is closed.
  CloseInput();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (output && !outDone_ && std::chrono::steady_clock::now() < end) pump(100);
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      // With pid_ cleared, neither Signal nor the destructor can hit another process that has been
      // given the same id.
      pid_ = -1;
      return -1;
    }
    if (output)
      usleep(1000);
    else
      pump(1, false);  // standard error must not fill up either
  }
  pid_ = -1;
  // The child may have written just before it exited, so what is left in the pipes is collected
  // without waiting.
  for (int i = 0; i < 20; ++i) pump(0, output);
  // A child ended by a signal also gives -1, the same as one that ran out of time.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool RunResult::Has(const std::string& line) const {
  for (auto& l : lines)
    if (l == line) return true;
  return false;
}

std::vector<std::string> RunResult::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

RunResult RunFitgame(const std::vector<std::string>& args, const std::string& input, int ms,
                     const std::vector<std::string>& env, Seed seed) {
  ChildProcess p(args, env, seed);
  p.Write(input);
  const int code = p.Wait(ms);
  return {code, p.lines(), p.errors()};
}

}  // namespace apptest
