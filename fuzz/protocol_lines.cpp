// Arbitrary text as protocol lines (what stdio, tcp and --script feed in),
// run headless against the stadium scene the way the headless runner does:
// each line handled, then the frames it asks for (a few at most here). A
// message takes effect before the next line.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/SessionHarness.h"

namespace {

constexpr const char* kTarget = "protocol_lines";
constexpr size_t kMaxLines = 64;
constexpr long kMaxFramesALine = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SessionHarness& h = fuzz::SessionHarness::ForNextInput(kTarget);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (size_t n = 0; n < kMaxLines && start <= text.size() && !h.session.ended(); ++n) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    const fitgame::Protocol::Result r = h.protocol.Handle(line, "fuzz", true);
    fuzz::Check(h.session.messages().pending() == 0, kTarget, "a message waits past its line");
    const double secondsFrames = std::min(std::ceil(r.runSeconds * h.session.fps()), 3.0);
    h.RunFrames(std::min(r.runFrames, kMaxFramesALine) + static_cast<long>(secondsFrames));
  }
  fuzz::SessionHarness::AfterInput();
  return 0;
}
