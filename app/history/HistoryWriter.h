#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

#include "app/history/HistoryStore.h"

namespace fitgame::history {

// Writes workouts on a thread of its own, so no frame waits for the disk.
// What the game hands it waits in a bounded queue; the thread takes all that
// is queued at once and writes it in one transaction, at least every
// `kBatchMs`, so a process killed at any moment has everything older than
// that on disk. A write that fails (a full disk, a file made read-only) is
// logged once, and nothing more is written: the workout goes on unkept. A
// file another program holds is waited for.
class HistoryWriter {
 public:
  static constexpr int kBatchMs = 250;
  static constexpr size_t kDefaultCapacity = 4096;

  explicit HistoryWriter(std::unique_ptr<HistoryStore> store, size_t capacity = kDefaultCapacity);
  // Writes what is queued, then stops the thread.
  ~HistoryWriter();

  // `serial` tells workouts apart before the database gives them an id: a
  // sample whose workout was never started (its Begin dropped) is dropped too.
  void Begin(uint64_t serial, const Workout& w);
  // A sample and the workout's totals after it.
  void Add(uint64_t serial, const Sample& s, const Workout& totals);
  void Totals(uint64_t serial, const Workout& totals);
  // Blocks until everything queued so far is on disk (or dropped).
  void Flush();

  // Counters for tests and the log.
  uint64_t dropped() const;
  bool failed() const;

 private:
  struct BeginCmd {
    Workout w;
  };
  struct SampleCmd {
    Sample s;
    Workout totals;
  };
  struct TotalsCmd {
    Workout totals;
  };
  struct Cmd {
    uint64_t serial;
    std::variant<BeginCmd, SampleCmd, TotalsCmd> what;
  };

  void push(Cmd c);
  void run();
  enum class Wrote { Ok, Busy, Failed };
  // Writes one batch in one transaction; Busy when the file could not be
  // had (nothing written).
  Wrote write(std::deque<Cmd>& batch, std::string& error);

  std::unique_ptr<HistoryStore> store_;
  size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Cmd> queue_;
  uint64_t queued_ = 0;   // commands handed in (dropped ones too)
  uint64_t written_ = 0;  // commands the thread has dealt with
  uint64_t dropped_ = 0;
  uint64_t flushTarget_ = 0;  // a Flush waits for this many
  bool failed_ = false;
  bool busyReported_ = false;
  bool stop_ = false;
  // The thread's own: the workout being written and its id in the database.
  uint64_t serial_ = 0;
  long long id_ = 0;
  std::thread thread_;
};

}  // namespace fitgame::history
