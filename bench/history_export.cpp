// A 3-hour workout (a sample a second) exported as FIT and as TCX: the goal
// is under 100 ms each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/export/FitExport.h"
#include "app/export/TcxExport.h"
#include "app/history/HistoryStore.h"
#include "app/history/Sqlite.h"

namespace {

// Builds the same record on every call, with no clock or random input, so the benchmarks here all
// export identical data. The totals set after the loop come from the same samples and agree with
// them.
fitgame::history::WorkoutRecord ThreeHours() {
  fitgame::history::WorkoutRecord r;
  r.workout.id = 1;
  r.workout.startedUtc = "2027-01-04T06:00:00Z";
  r.workout.scene = "S1_OlympicStadium";
  r.workout.machineType = "1";
  double distance = 0;
  for (int t = 1; t <= 3 * 3600; ++t) {
    fitgame::history::Sample s;
    s.t = t;
    // Swings between 8 and 12 km/h, which is why the peak below is 12.
    s.speed = 10 + 2 * std::sin(t / 300.0);
    // One sample covers one second, so km/h divided by 3.6 is the metres to add: 10 km/h adds
    // about 2.78.
    distance += s.speed / 3.6;
    s.distance = distance;
    s.heartRate = 120 + t % 40;
    s.cadence = 80;
    s.power = 150;
    s.energy = t * 0.2;
    r.samples.push_back(s);
  }
  r.workout.distance = distance;
  r.workout.duration = 3 * 3600;
  r.workout.energy = 3 * 3600 * 0.2;
  // Metres per second times 3.6, back to km/h.
  r.workout.avgSpeed = distance / r.workout.duration * 3.6;
  r.workout.peakSpeed = 12;
  return r;
}

void BM_FitExport3h(benchmark::State& state) {
  const auto r = ThreeHours();
  for (auto _ : state) benchmark::DoNotOptimize(fitgame::exporting::FitOf(r));
  state.SetLabel("10,800 samples");
}

void BM_TcxExport3h(benchmark::State& state) {
  const auto r = ThreeHours();
  for (auto _ : state) benchmark::DoNotOptimize(fitgame::exporting::TcxOf(r));
  state.SetLabel("10,800 samples");
}

// As `fitgame --export` does it: the workout read from its history file, then
// written in each format.
void BM_ExportFromHistory3h(benchmark::State& state) {
  const auto r = ThreeHours();
  const std::string path = std::filesystem::temp_directory_path() / "bench_history_export.db";
  std::filesystem::remove(path);
  std::string error;
  auto store = fitgame::history::HistoryStore::Open(path, error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  // One transaction for all 10,800 samples; without it SQLite would commit each insert separately,
  // making the untimed setup far slower.
  fitgame::history::Exec(store->db(), "BEGIN", error);
  // The samples and the later read use the id the store returns, not the 1 set in the record.
  const long long id = *store->Insert(r.workout, error);
  for (const auto& s : r.samples) store->AddSample(id, s, error);
  fitgame::history::Exec(store->db(), "COMMIT", error);
  for (auto _ : state) {
    // Read inside the loop, so the time covers the database read plus both exports.
    auto record = store->Record(id);
    benchmark::DoNotOptimize(fitgame::exporting::FitOf(*record));
    benchmark::DoNotOptimize(fitgame::exporting::TcxOf(*record));
  }
  state.SetLabel("read, FIT and TCX");
  // Lets go of the store before its files are deleted; removing a side file that does not exist is
  // no error.
  store.reset();
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
}

}  // namespace

BENCHMARK(BM_ExportFromHistory3h)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitExport3h)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TcxExport3h)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
