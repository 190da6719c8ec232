/*
 * Fans each protocol line out to the registered sinks under one mutex, and holds two helpers that
 * escape text so that it stays on one line.
 */
#include "app/LineOutput.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/core/Utf8.h"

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

// The sinks run while mutex_ is held, so a sink must not call back into this object: the mutex is
// not recursive.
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

std::string ShowLine(std::string_view s, size_t maxBytes) {
  std::string out;
  size_t at = 0;
  while (at < s.size()) {
    // The limit is tested before each character against the escaped output. With maxBytes 4,
    // "abcdef" gives "abcd...", and an escape is never cut in half.
    if (out.size() >= maxBytes) return out + "...";
    const auto d = fe::utf8::DecodeAt(s, at);
    const auto byte = static_cast<unsigned char>(s[at]);
    if (!d.valid) {
      for (size_t k = 0; k < d.size; ++k) out += fmt::format("\\x{:02x}", static_cast<unsigned char>(s[at + k]));
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (d.size == 1 && (byte < 0x20 || byte == 0x7f)) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out.append(s.substr(at, d.size));
    }
    at += d.size;
  }
  return out;
}

// Unlike ShowLine, this changes only newlines and returns and never shortens; other bytes pass
// through as they are.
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
