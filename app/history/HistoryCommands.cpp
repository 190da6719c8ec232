/*
 * Carries out one history command: list, delete or export. RunHistoryCommand checks that the file
 * exists, opens the store and hands it to the matching function, whose return value becomes the
 * exit code. Failures go through Fail, which prints to standard error.
 */
#include "app/history/HistoryCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/export/FitExport.h"
#include "app/export/TcxExport.h"
#include "app/history/HistoryStore.h"

namespace fitgame {
namespace {

int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "fitgame: %s\n", message.c_str());
  return code;
}

// Rounds before splitting, so 59.6 s reads 1:00 and not 0:60. 3725 s gives 1:02:05, and a negative
// time 0:00.
std::string Clock(double seconds) {
  const long s = std::lround(std::max(0.0, seconds));
  return s >= 3600 ? fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60)
                   : fmt::format("{}:{:02}", s / 60, s % 60);
}

// "2027-01-04 11:29" from the stored "2027-01-04T11:29:25Z".
std::string Date(const std::string& utc) {
  // The cuts below need 16 characters; a shorter text is shown as it is.
  if (utc.size() < 16) return utc;
  return utc.substr(0, 10) + " " + utc.substr(11, 5);
}

std::string PlaceText(const history::Workout& w) {
  if (!w.finished) return "unfinished";
  return w.place ? fmt::format("place {}", *w.place) : "finished";
}

int List(history::HistoryStore& store) {
  for (const history::Workout& w : store.List())
    std::printf("%s\n", fmt::format("{} {} {} {:.0f}m {} {:.1f}km/h {}", w.id, Date(w.startedUtc), w.scene, w.distance,
                                    Clock(w.duration), w.avgSpeed, PlaceText(w))
                            .c_str());
  return 0;
}

int Delete(history::HistoryStore& store, long long id) {
  if (!store.Delete(id)) return Fail(fmt::format("no workout {} in {}", id, store.path()));
  std::printf("deleted workout %lld\n", id);
  return 0;
}

int Export(history::HistoryStore& store, const Options& o) {
  std::optional<long long> id;
  if (o.exportWhich == "last") {
    id = store.LastId();
    if (!id) return Fail("no workouts in " + store.path());
  } else {
    // The text must be a number by now, since stoll throws on anything else.
    id = std::stoll(o.exportWhich);
  }
  auto record = store.Record(*id);
  if (!record) return Fail(fmt::format("no workout {} in {}", *id, store.path()));
  // Any format other than "fit" is written as TCX.
  const std::string bytes = o.exportFormat == "fit" ? exporting::FitOf(*record) : exporting::TcxOf(*record);
  const std::string out = o.exportOut.empty() ? fmt::format("workout-{}.{}", *id, o.exportFormat) : o.exportOut;
  std::error_code ec;
  // Compares the files themselves, not the spelling of their paths, and must come before the open
  // below, which would empty the history. If the output does not exist yet, the call reports an
  // error in ec and returns false, and the export goes on.
  if (std::filesystem::equivalent(out, store.path(), ec)) return Fail("--out names the history itself: " + out, 2);
  std::ofstream f(out, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk shows up in the check that follows.
  f.close();
  if (!f) return Fail("cannot write " + out);
  std::printf("%s\n", fmt::format("exported workout {} to {} ({} samples)", *id, out, record->samples.size()).c_str());
  return 0;
}

}  // namespace

std::string HistoryPathOf(const Options& o) { return o.historyDb.empty() ? history::DefaultPath() : o.historyDb; }

bool WantsHistoryCommand(const Options& o) { return o.listHistory || o.historyDelete || !o.exportWhich.empty(); }

// Call this only when WantsHistoryCommand is true: with no command set it would reach Export with
// an empty exportWhich. If several are set, listing comes before deleting, and deleting before
// exporting.
int RunHistoryCommand(const Options& o) {
  const std::string path = HistoryPathOf(o);
  std::error_code ec;
  // Asking about a history that was never made leaves none behind.
  if (!std::filesystem::exists(path, ec)) {
    // No file means an empty list, which is a success; deleting and exporting have nothing to work
    // on and fail.
    if (o.listHistory) return 0;
    return Fail("no workout history at " + path);
  }
  std::string error;
  auto store = history::HistoryStore::Open(path, error);
  if (!store) return Fail(error);
  if (o.listHistory) return List(*store);
  if (o.historyDelete) return Delete(*store, *o.historyDelete);
  return Export(*store, o);
}

}  // namespace fitgame
