#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fitgame {

// Where the protocol's out lines go ("host ...", "log ...", "event ...").
// Thread-safe: log lines may come from any thread. Each line is written
// whole, so lines from different threads never interleave.
class LineOutput {
 public:
  using Sink = std::function<void(const std::string& line)>;
  // Adds a sink; returns its id.
  int AddSink(Sink s);
  void RemoveSink(int id);
  void Write(const std::string& line);
  // A sink that writes to standard output and flushes each line.
  static Sink Stdout();

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, Sink>> sinks_;
  int next_ = 1;
};

// Keeps one line one line: a newline inside a value would start a new
// protocol line, so it is written as the two characters \n.
std::string OneLine(const std::string& s);

// A line that came from outside, fit to show inside a log line: at most
// `maxBytes` of it in whole characters (then "..."); control
// characters (NUL too) and bytes that are not UTF-8 shown as \xNN, and
// newlines, returns and tabs as \n, \r, \t. The result is valid UTF-8 on
// one line whatever came in.
std::string ShowLine(std::string_view s, size_t maxBytes = 80);

}  // namespace fitgame
