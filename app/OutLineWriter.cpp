#include "app/OutLineWriter.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "engine/core/Log.h"

namespace fitgame {

OutLineWriter::OutLineWriter(int fd, size_t maxPendingBytes, const std::atomic<bool>* hurry)
    : fd_(fd), maxBytes_(maxPendingBytes), hurry_(hurry), thread_([this] { run(); }) {}

OutLineWriter::~OutLineWriter() { Finish(); }

void OutLineWriter::Write(const std::string& line) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      ++unwritten_;
      return;
    }
    const size_t size = line.size() + 1;
    if (pendingBytes_ + size > maxBytes_) {
      ++droppedHere_;
      ++unwritten_;
      return;
    }
    wasEmpty = lines_.empty();
    if (droppedHere_) {
      // The mark may pass the bound by its own few bytes: the reader learns
      // where the gap is.
      std::string mark = "log stdout: " + std::to_string(droppedHere_) +
                         " out lines were dropped here: the reader fell more than " + std::to_string(maxBytes_) +
                         " bytes behind\n";
      pendingBytes_ += mark.size();
      lines_.push_back(std::move(mark));
      droppedHere_ = 0;
    }
    lines_.push_back(line + '\n');
    pendingBytes_ += size;
  }
  if (wasEmpty) wake_.notify_one();
}

void OutLineWriter::Finish() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    finishing_ = true;
  }
  wake_.notify_one();
  thread_.join();
  const size_t n = unwritten();
  // Standard output may be what is stuck: by now the log has no sink left
  // but standard error.
  if (n) fe::log::Linef("stdout: {} out lines could not be written: the reader did not take them", n);
}

size_t OutLineWriter::unwritten() const {
  std::lock_guard lock(mutex_);
  return unwritten_;
}

size_t OutLineWriter::pending() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

void OutLineWriter::dropAllLocked() {
  unwritten_ += lines_.size() + droppedHere_;
  droppedHere_ = 0;
  lines_.clear();
  frontDone_ = 0;
  pendingBytes_ = 0;
  closed_ = true;
}

long OutLineWriter::writeSome(const char* data, size_t size) {
  if (socket_) {
    const ssize_t n = ::send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0 || errno != ENOTSOCK) return n < 0 ? -errno : n;
    socket_ = false;
  }
  // A pipe that polls writable takes PIPE_BUF bytes without blocking.
  const ssize_t n = ::write(fd_, data, std::min<size_t>(size, PIPE_BUF));
  return n < 0 ? -errno : n;
}

void OutLineWriter::run() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  Clock::time_point progress, finishStart;
  bool finishSeen = false;  // from Finish on, waiting for a reader is limited
  std::string chunk;
  for (;;) {
    if (lines_.empty()) {
      if (finishing_) break;
      wake_.wait(lock, [this] { return !lines_.empty() || finishing_; });
      continue;
    }
    if (finishing_ && !finishSeen) {
      finishSeen = true;
      progress = finishStart = Clock::now();
    }
    chunk.assign(lines_.front(), frontDone_);
    for (size_t i = 1; i < lines_.size() && chunk.size() < PIPE_BUF; ++i) chunk += lines_[i];
    lock.unlock();
    pollfd p{fd_, POLLOUT, 0};
    long n = 0;
    const int ready = ::poll(&p, 1, 50);
    if (ready < 0 && errno != EINTR) n = -errno;
    if (ready > 0) n = writeSome(chunk.data(), chunk.size());
    lock.lock();
    if (n < 0 && n != -EAGAIN && n != -EWOULDBLOCK && n != -EINTR) {
      dropAllLocked();  // the reader is gone (EPIPE) or the descriptor is bad
      break;
    }
    if (n > 0) {
      progress = Clock::now();
      auto left = static_cast<size_t>(n);
      pendingBytes_ -= left;
      while (left) {
        const size_t rest = lines_.front().size() - frontDone_;
        if (left < rest) {
          frontDone_ += left;
          break;
        }
        left -= rest;
        lines_.pop_front();
        frontDone_ = 0;
      }
    }
    if (finishSeen && !lines_.empty()) {
      // A stop signal ends the run soon, even with a reader taking lines
      // slowly; otherwise a reader that takes nothing for a while is let go.
      const Clock::time_point now = Clock::now();
      const bool hurried = hurry_ && hurry_->load();
      if (hurried ? now - finishStart > kHurriedStall : now - progress > kFinishStall) {
        dropAllLocked();
        break;
      }
    }
  }
  closed_ = true;
}

}  // namespace fitgame
