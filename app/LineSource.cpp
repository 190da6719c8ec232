/*
 * Turns a script file or standard input into numbered protocol lines. The file source reads blocks
 * on the caller's thread and queues the split lines for later calls; the stdin source has a reader
 * thread that pushes into a bounded channel, from which Next pops. Once the channel is closed,
 * queued lines can still be popped, but a waiting or later push loses its line. An over-long line
 * that ends in a newline is logged and replaced by an empty one, so numbering holds.
 */
#include "app/LineSource.h"

#include <unistd.h>

#include "engine/core/Log.h"

namespace fitgame {

std::atomic<bool> g_stopRequested{false};
std::atomic<int> g_stopSignal{0};

namespace {
void LogTooLong(const std::string& where, size_t bytes) {
  fe::log::Linef("protocol: {}: a line of {} bytes is longer than {} bytes; skipped", where, bytes, kMaxLineBytes);
}
}  // namespace

void LineChannel::Push(std::string line) {
  {
    std::unique_lock lock(mutex_);
    // An empty channel takes any line, so one longer than the bound is not stuck.
    room_.wait(lock, [&] {
      // With the default bounds, 20 MiB queued plus a 16 MiB line exceeds 32 MiB, so the push
      // waits; two 16 MiB lines just fit.
      return closed_ || lines_.empty() || (lines_.size() < maxLines_ && bytes_ + line.size() <= maxBytes_);
    });
    if (closed_) return;
    bytes_ += line.size();
    lines_.push_back(std::move(line));
  }
  cv_.notify_one();
}

void LineChannel::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  cv_.notify_all();
  // A blocked Push waits on room_, not cv_, so both need waking.
  room_.notify_all();
}

std::optional<std::string> LineChannel::Pop(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  cv_.wait_for(lock, wait, [&] { return !lines_.empty() || closed_; });
  if (lines_.empty()) return std::nullopt;
  std::string l = std::move(lines_.front());
  lines_.pop_front();
  bytes_ -= l.size();
  lock.unlock();
  room_.notify_one();
  return l;
}

void LineChannel::Clear() {
  {
    std::lock_guard lock(mutex_);
    lines_.clear();
    bytes_ = 0;
  }
  room_.notify_all();
}

size_t LineChannel::size() {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

bool LineChannel::empty() {
  std::lock_guard lock(mutex_);
  return lines_.empty();
}

bool LineChannel::closedAndEmpty() {
  std::lock_guard lock(mutex_);
  return closed_ && lines_.empty();
}

FileLineSource::FileLineSource(const std::string& path) : path_(path), in_(path, std::ios::binary) {
  opened_ = static_cast<bool>(in_);
  // A file that did not open is finished from the start, and Next never reads it.
  done_ = !opened_;
}

std::string FileLineSource::Where() const { return path_ + " line " + std::to_string(number_); }

std::optional<std::string> FileLineSource::Next(bool) {
  char buf[65536];
  while (ready_.empty() && !done_) {
    in_.read(buf, sizeof buf);
    const std::streamsize got = in_.gcount();
    // number_ counts lines already returned: after 5 of them, an over-long third line in this
    // block brings seen to 8, the number logged.
    const long base = number_ + static_cast<long>(ready_.size());
    long seen = base;
    splitter_.Feed(
        buf, static_cast<size_t>(got), [&](const std::string& l) { ready_.push_back(l), ++seen; },
        [&](size_t bytes) {
          ++seen;
          LogTooLong(path_ + " line " + std::to_string(seen), bytes);
          ready_.push_back("");  // keeps the line numbers right
        });
    if (got <= 0 || in_.eof()) {
      if (splitter_.HasPartial()) {
        // A last line without a newline still counts.
        const char nl = '\n';
        splitter_.Feed(
            &nl, 1, [&](const std::string& l) { ready_.push_back(l); },
            [&](size_t bytes) { LogTooLong(path_ + " line " + std::to_string(seen + 1), bytes); });
      }
      // With lines still queued, done_ stays false; the call that finds the queue empty reads
      // again, gets 0 bytes and ends.
      if (ready_.empty()) done_ = true;
      break;
    }
  }
  if (ready_.empty()) {
    done_ = true;
    return std::nullopt;
  }
  ++number_;
  std::string l = std::move(ready_.front());
  ready_.pop_front();
  return l;
}

StdinLineSource::StdinLineSource() {
  reader_ = std::thread([channel = channel_] {
    LineSplitter splitter;
    char buf[65536];
    // Counts lines as they are read, while number_ counts them as they are taken; the two differ
    // by the channel's backlog.
    long n = 0;
    for (;;) {
      const ssize_t got = ::read(0, buf, sizeof buf);
      if (got <= 0) break;
      splitter.Feed(
          buf, static_cast<size_t>(got), [&](const std::string& l) { ++n, channel->Push(l); },
          [&](size_t bytes) {
            LogTooLong("stdin line " + std::to_string(++n), bytes);
            channel->Push("");
          });
    }
    if (splitter.HasPartial()) {
      const char nl = '\n';
      splitter.Feed(
          &nl, 1, [&](const std::string& l) { channel->Push(l); },
          [&](size_t bytes) { LogTooLong("stdin line " + std::to_string(n + 1), bytes); });
    }
    channel->Close();
  });
}

StdinLineSource::~StdinLineSource() {
  // A reader waiting for room gives up its line; a blocking read on stdin
  // cannot be interrupted portably, and the process is ending when this runs,
  // so let the thread go.
  channel_->Close();
  // Destroying a thread that is still joinable would terminate the process.
  if (reader_.joinable()) reader_.detach();
}

std::optional<std::string> StdinLineSource::Next(bool block) {
  for (;;) {
    // Setting g_stopRequested does not wake the channel, so a blocking call waits in slices of 100
    // ms and checks the flag after each empty one.
    auto l = channel_->Pop(std::chrono::milliseconds(block ? 100 : 0));
    if (l) {
      ++number_;
      return l;
    }
    if (!block || channel_->closedAndEmpty() || g_stopRequested) return std::nullopt;
  }
}

}  // namespace fitgame
