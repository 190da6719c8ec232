#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "app/OutLineWriter.h"
#include "engine/core/Log.h"

using fitgame::OutLineWriter;

namespace {

// A pipe whose write end the writer gets; the test reads the other end.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe2(fd, O_CLOEXEC) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    CloseWrite();
    CloseRead();
  }
  void CloseWrite() {
    if (fd[1] >= 0) close(fd[1]);
    fd[1] = -1;
  }
  void CloseRead() {
    if (fd[0] >= 0) close(fd[0]);
    fd[0] = -1;
  }
  // Every line until the write end is closed.
  std::vector<std::string> ReadAll() const {
    std::vector<std::string> lines;
    std::string buf;
    char chunk[65536];
    for (;;) {
      const ssize_t n = read(fd[0], chunk, sizeof chunk);
      if (n <= 0) break;
      buf.append(chunk, static_cast<size_t>(n));
    }
    for (size_t nl; (nl = buf.find('\n')) != std::string::npos;) {
      lines.push_back(buf.substr(0, nl));
      buf.erase(0, nl + 1);
    }
    if (!buf.empty()) lines.push_back(buf + "<no newline>");
    return lines;
  }
  // Fills the pipe so a writer finds it full, as with a reader that stopped.
  void Fill() const {
    const int flags = fcntl(fd[1], F_GETFL);
    fcntl(fd[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block = std::string(4095, 'x') + '\n';
    while (write(fd[1], block.data(), block.size()) > 0) {
    }
    fcntl(fd[1], F_SETFL, flags);
  }
};

struct LogCapture {
  std::vector<std::string> lines;
  int id = fe::log::AddSink([this](std::string_view l) { lines.emplace_back(l); });
  ~LogCapture() { fe::log::RemoveSink(id); }
  int Count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

std::string Numbered(int i) { return "host call " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), '.'); }

}  // namespace

// A reader that keeps up gets every line whole and in order, nothing more.
TEST(OutLineWriter, AReaderThatKeepsUpGetsEveryLineInOrder) {
  Pipe pipe;
  ASSERT_GE(pipe.fd[0], 0);
  std::vector<std::string> got;
  std::thread reader([&] { got = pipe.ReadAll(); });
  LogCapture log;
  std::vector<std::string> sent;
  {
    OutLineWriter writer(pipe.fd[1]);
    for (int i = 0; i < 20000; ++i) {
      sent.push_back(Numbered(i));
      writer.Write(sent.back());
    }
    writer.Finish();
    EXPECT_EQ(writer.unwritten(), 0u);
  }
  pipe.CloseWrite();
  reader.join();
  EXPECT_EQ(got, sent);
  EXPECT_EQ(log.Count("could not be written"), 0);
}

// Past the bound the newest lines are dropped: what was held goes out whole
// and in order, one mark says how many are missing where, and the end counts
// them in one log line.
TEST(OutLineWriter, PastTheBoundLinesAreDroppedAndCountedOnce) {
  Pipe pipe;
  ASSERT_GE(pipe.fd[0], 0);
  pipe.Fill();  // the reader has stopped reading
  LogCapture log;
  OutLineWriter writer(pipe.fd[1], 1000);
  std::vector<std::string> sent;
  for (int i = 0; i < 200; ++i) {
    sent.push_back(Numbered(i));
    writer.Write(sent.back());  // returns at once: nothing waits for the reader
  }
  const size_t dropped = writer.unwritten();
  ASSERT_GT(dropped, 0u);
  ASSERT_LT(dropped, sent.size());
  EXPECT_EQ(log.Count("dropped"), 0) << "no line per dropped line";

  std::vector<std::string> got;
  std::thread reader([&] { got = pipe.ReadAll(); });  // the reader comes back
  for (int waited = 0; writer.pending() > 0 && waited < 20000; waited += 5) usleep(5000);
  writer.Write("after the gap");
  writer.Finish();
  pipe.CloseWrite();
  reader.join();

  std::vector<std::string> lines;
  for (auto& l : got)
    if (l != std::string(4095, 'x')) lines.push_back(l);
  const size_t kept = sent.size() - dropped;
  ASSERT_EQ(lines.size(), kept + 2);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(kept)),
            std::vector<std::string>(sent.begin(), sent.begin() + static_cast<long>(kept)));
  EXPECT_EQ(lines[kept].rfind("log stdout: " + std::to_string(dropped) + " out lines were dropped here", 0), 0u)
      << lines[kept];
  EXPECT_EQ(lines[kept + 1], "after the gap");
  EXPECT_EQ(writer.unwritten(), dropped);
  EXPECT_EQ(log.Count("stdout: " + std::to_string(dropped) + " out lines could not be written"), 1);
}

// A reader that never reads again, or is gone: the end does not wait for it
// past its limit (at once after a stop signal), and every line that did not
// get out is counted, those written after the end too.
TEST(OutLineWriter, TheEndDoesNotWaitForAReaderThatTakesNothing) {
  std::signal(SIGPIPE, SIG_IGN);  // as the game does: a gone reader is an error, not a signal
  struct Case {
    const char* what;
    bool readerGone;
  };
  for (const Case c : {Case{"stopped reading", false}, Case{"gone", true}}) {
    Pipe pipe;
    ASSERT_GE(pipe.fd[0], 0);
    if (c.readerGone)
      pipe.CloseRead();
    else
      pipe.Fill();
    LogCapture log;
    const std::atomic<bool> stopSignal{true};
    OutLineWriter writer(pipe.fd[1], OutLineWriter::kMaxPendingBytes, &stopSignal);
    for (int i = 0; i < 100; ++i) writer.Write(Numbered(i));
    writer.Finish();
    writer.Write("after the end");
    EXPECT_EQ(writer.unwritten(), 101u) << c.what;
    EXPECT_EQ(writer.pending(), 0u) << c.what;
    EXPECT_EQ(log.Count("stdout: 100 out lines could not be written"), 1) << c.what;
  }
}
