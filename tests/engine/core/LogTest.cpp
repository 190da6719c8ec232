// Lines a thread logs while it captures go to its capture, not to the sinks;
// other threads' lines reach the sinks as ever.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"

namespace fe {
namespace {

TEST(Log, AThreadsCaptureTakesOnlyItsOwnLinesUntilItEnds) {
  std::vector<std::string> sunk;
  const int sink = log::AddSink([&](std::string_view l) { sunk.emplace_back(l); });
  std::vector<std::string> captured;
  std::thread worker([&] {
    log::CaptureThisThread(&captured);
    log::Line("ahead 1");
    log::Linef("ahead {}", 2);
    log::CaptureThisThread(nullptr);
    log::Line("after");
  });
  worker.join();
  log::Line("main");
  log::RemoveSink(sink);
  EXPECT_EQ(captured, (std::vector<std::string>{"ahead 1", "ahead 2"}));
  EXPECT_EQ(sunk, (std::vector<std::string>{"after", "main"}));
}

}  // namespace
}  // namespace fe
