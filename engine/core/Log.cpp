/*
 * Routes each log line to one of three places: the calling thread's capture buffer if set, else
 * the registered sinks, else stderr. Component lines get their prefix in From and then take the
 * same route through Line. The sink list is shared by all threads under a mutex, while the capture
 * pointer is per thread.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Utf8.h"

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
thread_local std::vector<std::string>* t_capture = nullptr;
}  // namespace

void CaptureThisThread(std::vector<std::string>* into) { t_capture = into; }

void Line(std::string_view text) {
  if (t_capture) {
    t_capture->emplace_back(text);
    return;
  }
  auto& s = sinks();
  // Sinks are called from a copy, outside the lock, so one that logs or removes itself does not
  // deadlock on the mutex. A sink removed meanwhile may still receive this line.
  std::vector<Sink> copy;
  {
    std::lock_guard lock(s.mutex);
    for (auto& [id, sink] : s.list) copy.push_back(sink);
  }
  if (copy.empty()) {
    // Escaped: a terminal would act on an ESC sequence from a host's text.
    const std::string shown = utf8::Escaped(text);
    std::fprintf(stderr, "%s\n", shown.c_str());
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

std::string Prefix(const Component& c) {
  std::string p = c.object() ? c.object()->path() : std::string("(detached)");
  // Components made outside the registry (tests) may have no type.
  const std::string type = c.hasType() ? c.type().name : std::string("Component");
  return type + " " + p;
}

void From(const Component& c, std::string_view text) {
  std::string line = Prefix(c);
  line += ": ";
  line += text;
  Line(line);
}

}  // namespace fe::log
