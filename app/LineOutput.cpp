/*
 * Passes each line to the registered sinks in the order they were added, under one mutex, and
 * leaves the escaping of echoed text to the UTF-8 helper.
 */
#include "app/LineOutput.h"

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

void LineOutput::Write(const std::string& line) {
  std::lock_guard lock(mutex_);
  // The mutex stays held while sinks run, so a sink must not call back into this object.
  for (auto& [id, s] : sinks_) s(line);
}

std::string ShowLine(std::string_view s, size_t maxBytes) { return fe::utf8::Escaped(s, maxBytes); }

std::string OneLine(const std::string& s) { return ShowLine(s, std::string_view::npos); }

}  // namespace fitgame
