#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fe::log {

// Plain lines, no levels. Sinks (the line protocol, tests) subscribe; with no
// sink a line goes to stderr so nothing is lost.
using Sink = std::function<void(std::string_view)>;

void Line(std::string_view text);

template <class... Args>
void Linef(fmt::format_string<Args...> f, Args&&... args) {
  Line(fmt::format(f, std::forward<Args>(args)...));
}

int AddSink(Sink sink);
void RemoveSink(int id);

// While set, the calling thread's lines go into `into` instead of the sinks
// (null ends it): for work done ahead on another thread, whose lines are
// logged later, at the moment its result is taken.
void CaptureThisThread(std::vector<std::string>* into);

}  // namespace fe::log

namespace fe {
class Component;
namespace log {

// "Type path: text", the prefix every line from a component carries, so a
// reader knows which script on which object spoke.
std::string Prefix(const Component& c);
void From(const Component& c, std::string_view text);

template <class... Args>
void Fromf(const Component& c, fmt::format_string<Args...> f, Args&&... args) {
  From(c, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace log
}  // namespace fe

namespace fe::log {}  // namespace fe::log
