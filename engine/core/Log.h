#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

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

}  // namespace fe::log
