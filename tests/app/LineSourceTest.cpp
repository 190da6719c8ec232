#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "AppFixture.h"
#include "app/LineSource.h"
#include "support/TestWorld.h"

using fitgame::FileLineSource;
using fitgame::LineSplitter;

namespace {
// Records what the splitter reports through its two callbacks. The splitter keeps an unfinished
// line between calls to Feed, so one Split has to serve a whole sequence of chunks.
struct Split {
  explicit Split(size_t max) : splitter(max) {}
  void Feed(const std::string& bytes) {
    splitter.Feed(
        bytes.data(), bytes.size(), [this](const std::string& l) { lines.push_back(l); },
        [this](size_t n) { tooLong.push_back(n); });
  }
  LineSplitter splitter;
  std::vector<std::string> lines;
  std::vector<size_t> tooLong;
};
}  // namespace

TEST(LineSplitter, LinesComeWholeWhateverTheChunksAndOverlongOnesAreDroppedAlone) {
  Split s(8);
  s.Feed("ab");
  s.Feed("c\nde");
  EXPECT_EQ(s.lines, (std::vector<std::string>{"abc"}));
  s.Feed("f\n0123456789ABCDEF");  // 16 bytes and counting: over the limit
  // The dropped line is reported once, at its newline, with its full length: 16 + 2 = 18 bytes,
  // not the 8 allowed.
  s.Feed("GH\nok\n");
  EXPECT_EQ(s.lines, (std::vector<std::string>{"abc", "def", "ok"}));
  EXPECT_EQ(s.tooLong, (std::vector<size_t>{18}));
  s.Feed("12345678\n");  // exactly the limit still fits
  EXPECT_EQ(s.lines.back(), "12345678");
  s.Feed("half");
  EXPECT_TRUE(s.splitter.HasPartial());
  s.splitter.Reset();
  s.Feed("new\n");
  EXPECT_EQ(s.lines.back(), "new") << "a reset drops the unfinished line";
}

TEST(FileLineSource, CountsLinesKeepsTheLastUnterminatedOneAndSkipsOverlongOnes) {
  fe::test::TestWorld tw;
  const std::string path = apptest::TempPath("lines.txt");
  apptest::WriteFile(path, "one\r\n\n" + std::string(fitgame::kMaxLineBytes + 5, 'x') + "\nfour\nfive");
  FileLineSource src(path);
  ASSERT_TRUE(src.opened());
  std::vector<std::string> got, where;
  // Where() tells the position of the line just read, so it is recorded before the next call moves
  // on.
  while (auto l = src.Next(true)) {
    got.push_back(*l);
    where.push_back(src.Where());
  }
  EXPECT_TRUE(src.finished());
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "one\r");  // the protocol parser drops the \r
  EXPECT_EQ(got[2], "") << "the long line is replaced by an empty one";
  EXPECT_EQ(got[3], "four");
  EXPECT_EQ(got[4], "five");
  EXPECT_EQ(where[3], path + " line 4");
  EXPECT_TRUE(tw.Logged(path + " line 3: a line of"));
  EXPECT_FALSE(FileLineSource(apptest::TempPath("absent.txt")).opened());
}

// A reader faster than the game never holds more than the bound: it waits
// for room, and closing the channel frees it.
TEST(LineChannelBounds, AFastReaderWaitsForRoomAndCloseLetsItGo) {
  fitgame::LineChannel channel(3, 1 << 20);
  std::thread reader([&] {
    for (int i = 0; i < 100; ++i) channel.Push(std::to_string(i));
  });
  std::vector<std::string> got;
  // Pop comes back empty after 50 ms without a line, so the loop counts lines received, not
  // attempts.
  while (got.size() < 100) {
    EXPECT_LE(channel.size(), 3u);
    if (auto l = channel.Pop(std::chrono::milliseconds(50))) got.push_back(*l);
  }
  reader.join();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(got[i], std::to_string(i)) << "in order, none lost";

  fitgame::LineChannel full(1, 1 << 20);
  full.Push("first");
  std::thread blocked([&] { full.Push("waits for room"); });
  // Close may run before or after the thread reaches its Push; in both cases that Push has to
  // return.
  full.Close();
  blocked.join();  // would hang if Close left it waiting
  // Closing keeps what was already queued, so the first line can still be taken.
  EXPECT_EQ(full.Pop(std::chrono::milliseconds(0)), "first");
}

// Standard input's reader thread is let go when its source goes (a read on
// stdin cannot be interrupted). Lines and the end of input that come after
// must land in state the thread still owns, not in the freed source: the
// sanitizer build reports a use after free otherwise.
TEST(StdinLineSource, InputThatComesAfterTheSourceIsGoneTouchesNothingFreed) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int savedStdin = dup(0);
  ASSERT_GE(savedStdin, 0);
  ASSERT_EQ(dup2(fds[0], 0), 0);
  close(fds[0]);
  {
    fitgame::StdinLineSource source;
    ASSERT_EQ(write(fds[1], "first\n", 6), 6);
    EXPECT_EQ(source.Next(true), std::optional<std::string>("first"));
  }
  // The thread is still reading: a line and then the end of input reach it.
  ASSERT_EQ(write(fds[1], "late\npartial", 12), 12);
  close(fds[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  dup2(savedStdin, 0);
  close(savedStdin);
}
