#include "app/LineOutput.h"

#include <cstdio>

namespace fitgame {

int LineOutput::AddSink(Sink s) {
  std::lock_guard lock(mutex_);
  sinks_.emplace_back(next_, std::move(s));
  return next_++;
}

void LineOutput::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](auto& p) { return p.first == id; });
}

void LineOutput::Write(const std::string& line) {
  std::lock_guard lock(mutex_);
  for (auto& [id, s] : sinks_) s(line);
}

LineOutput::Sink LineOutput::Stdout() {
  return [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
}

std::string OneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

}  // namespace fitgame
