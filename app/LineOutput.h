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

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, Sink>> sinks_;
  int next_ = 1;
};

// The one escaping of every text the protocol echoes (host call arguments,
// log lines, object paths, labels): control characters (NUL, ESC, BEL too)
// and bytes that are not UTF-8 shown as \xNN, newlines, returns and tabs as
// \n, \r, \t. So an out line stays one line of valid UTF-8 whatever came in:
// a NUL would end it early for a C host, an ESC sequence act on a terminal.
std::string OneLine(const std::string& s);

// As OneLine, for a line that came from outside and is shown inside a log
// line: at most `maxBytes` of it in whole characters (then "...").
std::string ShowLine(std::string_view s, size_t maxBytes = 80);

}  // namespace fitgame
