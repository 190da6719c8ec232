// Arbitrary bytes as a recorded run (--replay): the reader keeps the entries
// that are well formed, in file order with the end last, and the game plays
// the first frames of them (messages and inputs) without harm.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Recorder.h"
#include "app/RunLimits.h"
#include "engine/scene/PlainName.h"
#include "fuzz/SessionHarness.h"

namespace {

constexpr const char* kTarget = "replay_file";
constexpr long kFrames = 6;

void Check(bool ok, const char* what) { fuzz::Check(ok, kTarget, what); }

// The file the reader reads: one for the run, rewritten for each input.
const std::string& ReplayPath() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_replay_XXXXXX";
    const int fd = mkstemp(name);
    Check(fd >= 0, "no temporary file");
    close(fd);
    return std::string(name);
  }();
  return path;
}

void CheckEntries(const fitgame::ReplayFile& file) {
  const auto& entries = file.entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const fitgame::ReplayEntry& e = entries[i];
    Check(std::isfinite(e.t) && e.t >= 0 && e.t <= fitgame::kMaxRunSeconds, "an entry's time out of range kept");
    Check(e.frame >= 0 && e.frame <= fitgame::kMaxRunFrames, "an entry's frame out of range kept");
    Check(e.kind != fitgame::ReplayEntry::Kind::End || i + 1 == entries.size(), "an entry kept after the end");
    Check(e.kind != fitgame::ReplayEntry::Kind::Message || !e.message.operation.empty(),
          "a message without an operation kept");
  }
  Check(!file.fps || (*file.fps >= 1 && *file.fps <= 1000), "a frame rate out of range kept");
  Check(!file.scene || fe::IsPlainName(*file.scene), "a header's scene that is a path kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SessionHarness& h = fuzz::SessionHarness::ForNextInput(kTarget);
  {
    std::FILE* f = std::fopen(ReplayPath().c_str(), "wb");
    Check(f != nullptr, "the temporary file cannot be written");
    Check(std::fwrite(data, 1, size, f) == size, "the temporary file cannot be written");
    std::fclose(f);
  }
  std::string why;
  std::optional<fitgame::ReplayFile> file = fitgame::LoadReplay(ReplayPath(), &why);
  if (!file) {
    // Only a record of another version is refused whole.
    Check(why.starts_with("a record of version "), "a file that exists was not read");
    fuzz::SessionHarness::AfterInput();
    return 0;
  }
  CheckEntries(*file);
  fitgame::ReplayPlayer player(std::move(*file));
  h.session.SetReplay(&player);
  h.RunFrames(kFrames);
  h.session.SetReplay(nullptr);
  fuzz::SessionHarness::AfterInput();
  return 0;
}
