#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace fe::log {
namespace {
struct Sinks {
  std::mutex mutex;
  std::vector<std::pair<int, Sink>> list;
  int next = 1;
};
Sinks& sinks() {
  static Sinks s;
  return s;
}
}  // namespace

void Line(std::string_view text) {
  auto& s = sinks();
  std::vector<Sink> copy;
  {
    std::lock_guard lock(s.mutex);
    for (auto& [id, sink] : s.list) copy.push_back(sink);
  }
  if (copy.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return;
  }
  for (auto& sink : copy) sink(text);
}

int AddSink(Sink sink) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  s.list.emplace_back(s.next, std::move(sink));
  return s.next++;
}

void RemoveSink(int id) {
  auto& s = sinks();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.list, [id](auto& p) { return p.first == id; });
}

}  // namespace fe::log
