// Arbitrary arguments (the input split at NUL bytes) to the command line's
// parser: it takes them or refuses them with the reason, and what it takes
// keeps the rules between flags.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Check(bool ok, const char* what) { fuzz::Check(ok, "command_line", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Starting with one empty string means empty input still passes one empty argument. The bytes
  // "a", NUL, "b" become two arguments. The 64th NUL opens a 65th argument, which ends the loop
  // and stays empty.
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() <= 64; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  const fitgame::ParsedCommandLine parsed = fitgame::ParseCommandLine(args);
  if (!parsed.ok()) return 0;
  const fitgame::Options& o = parsed.options;
  Check(!(o.seconds && o.frames), "--seconds and --frames both taken");
  Check(o.screenshot.empty() || !o.headless, "--screenshot taken with --headless");
  // An optional flag that was not given passes; the range binds only a value the parser stored.
  Check(!o.fps || (*o.fps >= 1 && *o.fps <= 1000), "--fps out of its range taken");
  Check(o.readingHz > 0 && o.readingHz <= 60, "--reading-hz out of its range taken");
  Check(!o.autoSpeed || (*o.autoSpeed >= 0 && *o.autoSpeed <= 20), "--auto-speed out of its range taken");
  Check(o.tcpPort >= 0 && o.tcpPort <= 65535, "a port out of range taken");
  Check(o.replay.empty() || o.record.empty() || o.replay != o.record, "--record over --replay taken");
  Check(o.platform == "desktop" || o.platform == "android", "an unknown platform taken");
  // A number needs digits only and at least one that is not zero: "007" passes, while "000" and
  // "12a" fail. The second search is what rules out zero in any length.
  Check(o.ghost.empty() || o.ghost == "best" || o.ghost == "last" ||
            (o.ghost.find_first_not_of("0123456789") == std::string::npos &&
             o.ghost.find_first_not_of('0') != std::string::npos),
        "a --ghost that is no workout taken");
  Check(o.ghost.empty() || !o.noHistory, "--ghost taken with --no-history");
  return 0;
}
