/*
 * Moves workout writes off the caller's thread. Begin, Add and Totals go through push into queue_;
 * run swaps the whole queue out under mutex_ and lets write store it with the lock released. Each
 * command raises queued_ when handed in and written_ once stored or given up, and Flush waits on
 * these two.
 */
#include "app/history/HistoryWriter.h"

#include <algorithm>
#include <chrono>

#include "app/history/Sqlite.h"
#include "engine/core/Log.h"

namespace fitgame::history {

// thread_ is declared last, so it starts after every member that run() uses has been built.
HistoryWriter::HistoryWriter(std::unique_ptr<HistoryStore> store, size_t capacity)
    : store_(std::move(store)), capacity_(capacity), thread_([this] { run(); }) {}

HistoryWriter::~HistoryWriter() {
  {
    // Set under the lock so the thread cannot miss it between testing its condition and going to
    // sleep. run leaves only with an empty queue, so the join waits for the rest.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HistoryWriter::Begin(uint64_t serial, const Workout& w) { push({serial, BeginCmd{w}}); }
void HistoryWriter::Add(uint64_t serial, const Sample& s, const Workout& totals) {
  push({serial, SampleCmd{s, totals}});
}
void HistoryWriter::Totals(uint64_t serial, const Workout& totals) { push({serial, TotalsCmd{totals}}); }

void HistoryWriter::push(Cmd c) {
  bool firstDrop = false;
  {
    std::lock_guard lock(mutex_);
    ++queued_;
    if (failed_) {
      ++written_;
      return;
    }
    if (queue_.size() >= capacity_) {
      // A command turned away counts as dealt with, or a Flush would wait for it forever. The
      // newcomer is dropped, not an older one.
      ++written_;
      firstDrop = dropped_++ == 0;
    } else {
      queue_.push_back(std::move(c));
    }
  }
  if (firstDrop)
    fe::log::Line("history: " + store_->path() + " is not keeping up; samples are dropped until it catches up");
  wake_.notify_one();
}

void HistoryWriter::Flush() {
  std::unique_lock lock(mutex_);
  // Commands pushed after this are not waited for. With queued_ 12 and written_ 9, the target 12
  // also cuts short the gathering pause in run.
  const uint64_t target = queued_;
  flushTarget_ = std::max(flushTarget_, target);
  wake_.notify_all();
  done_.wait(lock, [&] { return written_ >= target; });
}

uint64_t HistoryWriter::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

bool HistoryWriter::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void HistoryWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, std::chrono::milliseconds(kBatchMs), [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) {
      if (stop_) return;
      continue;
    }
    std::deque<Cmd> batch;
    batch.swap(queue_);
    lock.unlock();
    const size_t n = batch.size();
    std::string error;
    Wrote wrote = write(batch, error);
    lock.lock();
    // Another program holding the file past the busy timeout is waited out
    // (the batch goes back in front), except when asked to stop.
    if (wrote == Wrote::Busy && !stop_) {
      // Backwards, so the order holds: with A, B in the batch and C newly queued, B then A go in
      // front, giving A, B, C. written_ stays put, so a Flush keeps waiting.
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) queue_.push_front(std::move(*it));
      if (!busyReported_) {
        busyReported_ = true;
        fe::log::Line("history: " + store_->path() + " is held by another program; its samples wait");
      }
      wake_.wait_for(lock, std::chrono::milliseconds(kBatchMs), [&] { return stop_; });
      continue;
    }
    const bool ok = wrote == Wrote::Ok;
    if (!ok)
      fe::log::Line("history: cannot write " + store_->path() + ": " + error +
                    "; this game keeps no more workouts (the workout goes on)");
    written_ += n;
    // Whatever arrived during the write is given up and counted, and push refuses the rest, so no
    // Flush hangs.
    if (!ok) {
      failed_ = true;
      written_ += queue_.size();
      queue_.clear();
    }
    done_.notify_all();
    // Gather what came in meanwhile for the next transaction, unless asked to stop.
    if (!stop_)
      wake_.wait_for(lock, std::chrono::milliseconds(kBatchMs), [&] { return stop_ || flushTarget_ > written_; });
  }
}

HistoryWriter::Wrote HistoryWriter::write(std::deque<Cmd>& batch, std::string& error) {
  sqlite3* db = store_->db();
  // IMMEDIATE takes the write lock up front, so another holder is met before anything is written
  // and the batch can be retried whole.
  if (!Exec(db, "BEGIN IMMEDIATE", error)) return sqlite3_errcode(db) == SQLITE_BUSY ? Wrote::Busy : Wrote::Failed;
  // Only the latest totals are kept: 60 samples of one workout cost one UPDATE. settle runs before
  // the next Begin replaces id_, and once after the loop.
  const Workout* totals = nullptr;
  long long totalsId = 0;
  auto settle = [&]() {
    if (!totals) return true;
    Workout w = *totals;
    w.id = totalsId;
    totals = nullptr;
    return store_->UpdateTotals(w, error);
  };
  bool ok = true;
  for (Cmd& c : batch) {
    if (auto* b = std::get_if<BeginCmd>(&c.what)) {
      ok = settle();
      if (!ok) break;
      auto id = store_->Insert(b->w, error);
      if (!(ok = id.has_value())) break;
      // Kept across batches, so later samples still find their row. Commands for an earlier serial
      // are skipped from here on.
      serial_ = c.serial;
      id_ = *id;
      continue;
    }
    if (c.serial != serial_ || id_ == 0) continue;  // its workout was never written
    if (auto* s = std::get_if<SampleCmd>(&c.what)) {
      if (!(ok = store_->AddSample(id_, s->s, error))) break;
      totals = &s->totals;
    } else if (auto* t = std::get_if<TotalsCmd>(&c.what)) {
      totals = &t->totals;
    }
    totalsId = id_;
  }
  if (ok) ok = settle();
  std::string e;
  if (!ok || !Exec(db, "COMMIT", e)) {
    if (ok) error = e;
    Exec(db, "ROLLBACK", e);
    return Wrote::Failed;
  }
  return Wrote::Ok;
}

}  // namespace fitgame::history
