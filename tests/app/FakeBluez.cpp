/*
 * Starts the Python BlueZ script as a child in its own process group, learns its bus address from
 * the first line of its output, and later reads back the log file it writes. The constructor
 * blocks until that line is complete, the output ends or 20 seconds pass; without an "address "
 * line address_ stays empty and ready() is false. The write end of the child's standard input
 * stays open in in_ for the object's life, since closing it is the request to stop.
 */
#include "FakeBluez.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "AppFixture.h"

namespace apptest {

FakeBluez::FakeBluez(const std::vector<std::string>& options) {
  log_ = TempPath("bluez.jsonl");
  int in[2], out[2];
  // On this return pid_ and in_ are still -1, so the destructor has nothing to close or wait for.
  if (pipe(in) != 0 || pipe(out) != 0) return;
  // Debian's python3, where python3-dbus and python3-gi are installed.
  const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  std::vector<std::string> args{python, std::string(FITGAME_SOURCE_DIR) + "/tests/app/bluez/fake_bluez.py", "--log",
                                log_};
  args.insert(args.end(), options.begin(), options.end());
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);  // its dbus-daemon goes with it
    dup2(in[0], 0);
    dup2(out[1], 1);
    // Left open here, this copy would keep the child's own input from ever reaching its end.
    close(in[1]);
    close(out[0]);
    // These pointers reach into the strings of args, which must stay unchanged until execvp; the
    // list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  // With the parent's write end closed, a child that dies early ends the read loop at once instead
  // of after 20 seconds.
  close(out[1]);
  in_ = in[1];
  // The first line says where its bus is.
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{out[0], POLLIN, 0};
    // Waiting in slices of 200 ms lets the loop look at its deadline even when the child prints
    // nothing.
    if (poll(&p, 1, 200) <= 0) continue;
    char c;
    if (read(out[0], &c, 1) != 1) break;
    if (c == '\n') break;
    line += c;
  }
  close(out[0]);
  if (line.rfind("address ", 0) == 0) address_ = line.substr(8);
}

FakeBluez::~FakeBluez() {
  if (in_ >= 0) close(in_);  // it stops when its input closes
  if (pid_ <= 0) return;
  // Up to 50 waits of 100 ms give the child about 5 seconds to end by itself.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The negative number signals the whole group made by setpgid; the waitpid after it reaps the
  // child.
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::vector<nlohmann::json> FakeBluez::Log(const std::string& event) const {
  std::vector<nlohmann::json> out;
  std::ifstream f(log_);
  std::string line;
  while (std::getline(f, line)) {
    // Parsing without exceptions turns a line still being written into a discarded value, which
    // is_object() then skips.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && (event.empty() || j.value("event", "") == event)) out.push_back(j);
  }
  return out;
}

std::vector<std::string> FakeBluez::Writes(const std::string& address) const {
  std::vector<std::string> out;
  for (const auto& j : Log("write"))
    if (j.value("device", "") == address && j.value("uuid", "") == "2ad9") out.push_back(j.value("hex", ""));
  return out;
}

}  // namespace apptest
