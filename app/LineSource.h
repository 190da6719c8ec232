#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fitgame {

// Protocol lines are at most this long; a longer line is logged and dropped
// whole (a 10 MB reading still fits).
inline constexpr size_t kMaxLineBytes = 16u << 20;

// Cuts a byte stream into lines. Bytes of an over-long line are dropped up to
// its newline, and the line is reported once.
class LineSplitter {
 public:
  explicit LineSplitter(size_t maxBytes = kMaxLineBytes) : max_(maxBytes) {}
  // Calls line(text) for each complete line and tooLong(bytes) for each
  // dropped one.
  template <class OnLine, class OnTooLong>
  void Feed(const char* data, size_t n, OnLine line, OnTooLong tooLong) {
    for (size_t i = 0; i < n; ++i) {
      const char c = data[i];
      if (c == '\n') {
        if (overflow_)
          tooLong(dropped_);
        else
          line(buf_);
        buf_.clear();
        overflow_ = false;
        dropped_ = 0;
      } else if (overflow_) {
        ++dropped_;
      } else if (buf_.size() >= max_) {
        overflow_ = true;
        dropped_ = buf_.size() + 1;
        buf_.clear();
        buf_.shrink_to_fit();
      } else {
        buf_.push_back(c);
      }
    }
  }
  // The unterminated rest (a peer that left mid-line), then a clean state.
  bool HasPartial() const { return !buf_.empty() || overflow_; }
  // The unterminated rest itself (empty when it was too long), and a clean state.
  std::string TakePartial() {
    std::string rest = overflow_ ? std::string() : std::move(buf_);
    Reset();
    return rest;
  }
  void Reset() {
    buf_.clear();
    overflow_ = false;
    dropped_ = 0;
  }

 private:
  size_t max_;
  std::string buf_;
  bool overflow_ = false;
  size_t dropped_ = 0;
};

// Lines handed from a reader thread to the main loop, bounded by count and
// bytes: when the game falls behind, Push waits (the reader stops reading,
// so a pipe or socket pushes back on its writer) until there is room or the
// channel is closed (then the line is dropped).
class LineChannel {
 public:
  static constexpr size_t kMaxLines = 1000;
  static constexpr size_t kMaxBytes = 32u << 20;  // two of the longest lines
  explicit LineChannel(size_t maxLines = kMaxLines, size_t maxBytes = kMaxBytes)
      : maxLines_(maxLines), maxBytes_(maxBytes) {}
  void Push(std::string line);
  void Close();  // no more lines will come
  // A line, waiting up to `wait` for one; nullopt when none came in time or
  // the channel is closed and empty.
  std::optional<std::string> Pop(std::chrono::milliseconds wait);
  bool closedAndEmpty();
  bool empty();
  size_t size();
  // Forgets the lines waiting (a client dropped for not reading: its backlog
  // goes with it).
  void Clear();

 private:
  std::mutex mutex_;
  std::condition_variable cv_, room_;
  std::deque<std::string> lines_;
  size_t maxLines_, maxBytes_, bytes_ = 0;
  bool closed_ = false;
};

// Where protocol lines come from: a script file, standard input, a TCP peer.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line; with `block` it waits until one comes or the source ends.
  virtual std::optional<std::string> Next(bool block) = 0;
  virtual bool finished() = 0;
  // Names a line in log lines ("script.txt line 3").
  virtual std::string Where() const = 0;
  // True while nobody is there to send lines (a server without a client):
  // headless, the clock then runs on its own, in real time.
  virtual bool idle() { return false; }
  // True while nobody who could wait for an answer is connected (a server
  // whose client left): a running @frames/@seconds is not worth finishing.
  virtual bool senderGone() { return false; }
};

class FileLineSource : public LineSource {
 public:
  explicit FileLineSource(const std::string& path);
  bool opened() const { return opened_; }
  std::optional<std::string> Next(bool block) override;
  bool finished() override { return done_; }
  std::string Where() const override;

 private:
  std::string path_;
  std::ifstream in_;
  LineSplitter splitter_;
  std::deque<std::string> ready_;
  bool opened_ = false;
  bool done_ = false;
  long number_ = 0;
};

// Standard input, read on a thread of its own so that a window keeps drawing.
class StdinLineSource : public LineSource {
 public:
  StdinLineSource();
  ~StdinLineSource() override;
  std::optional<std::string> Next(bool block) override;
  bool finished() override { return channel_->closedAndEmpty(); }
  std::string Where() const override { return "stdin line " + std::to_string(number_); }

 private:
  // Shared with the reader thread, which is let go at the end (a read on
  // stdin cannot be interrupted) and may still push or close after this
  // source is gone.
  std::shared_ptr<LineChannel> channel_ = std::make_shared<LineChannel>();
  std::thread reader_;
  long number_ = 0;
};

// Set from a signal handler: stop at the next chance. The run then ends
// with 128 + g_stopSignal (the signal's number), as a shell reports a
// process a signal ended.
extern std::atomic<bool> g_stopRequested;
extern std::atomic<int> g_stopSignal;

}  // namespace fitgame
