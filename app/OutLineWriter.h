#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace fitgame {

// Writes out lines to a file descriptor (standard output) from a thread of
// its own, through a bounded buffer, so a reader that stops reading (a full
// pipe) never stalls the frame that wrote the line, nor the signal that ends
// the run.
//
// Past kMaxPendingBytes unwritten, new lines are dropped (the newest: what is
// already buffered goes out whole and in order). When room comes back, one
// line "log stdout: N out lines were dropped here ..." marks the gap before
// the next line. What never got out (dropped, or still buffered when the
// writer gave up at the end) is counted in one log line by Finish.
class OutLineWriter {
 public:
  static constexpr size_t kMaxPendingBytes = 4u << 20;
  // At the end, how long the writer waits for a reader that takes nothing.
  static constexpr std::chrono::milliseconds kFinishStall{2000};
  // ... and once `hurry` is set (a stop signal): the run ends within a second.
  static constexpr std::chrono::milliseconds kHurriedStall{250};

  // `hurry`, when given, is read while finishing (a stop signal's flag).
  explicit OutLineWriter(int fd, size_t maxPendingBytes = kMaxPendingBytes, const std::atomic<bool>* hurry = nullptr);
  ~OutLineWriter();
  OutLineWriter(const OutLineWriter&) = delete;
  OutLineWriter& operator=(const OutLineWriter&) = delete;

  // Queues one line (a newline is added). Never waits for the reader.
  void Write(const std::string& line);
  // Writes what is left while the reader takes it, gives up on one that does
  // not (see the stall limits), stops the thread and logs the count of lines
  // that never got out. Lines written after it are counted, not written.
  void Finish();
  // Lines that did not get out so far (dropped, or left at Finish).
  size_t unwritten() const;
  // Lines (whole or in part) waiting for the reader.
  size_t pending() const;

 private:
  void run();
  // One write of at most what a pipe takes without blocking once writable.
  long writeSome(const char* data, size_t size);
  void dropAllLocked();

  const int fd_;
  const size_t maxBytes_;
  const std::atomic<bool>* hurry_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;  // each ends with '\n'
  size_t frontDone_ = 0;           // bytes of lines_.front() already written
  size_t pendingBytes_ = 0;
  size_t droppedHere_ = 0;  // dropped since the last line that went in
  size_t unwritten_ = 0;
  bool finishing_ = false;
  bool closed_ = false;  // finished or the reader is gone: nothing more goes out
  bool socket_ = true;   // until a send says otherwise
  std::thread thread_;
};

}  // namespace fitgame
