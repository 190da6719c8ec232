// What a label costs a frame as its text grows: a reading's label of 20
// characters, of a kilobyte and of a megabyte, in the same 300 px rect. The
// figures should stay level: a label draws what its rect holds, and a host's
// text is held to a few hundred bytes when it is decoded anyway.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "backend/ImGuiFrame.h"
#include "engine/render/backend/UiText.h"

namespace {

void LabelOfLength(benchmark::State& state) {
  fe::test::ImGuiFrame frame;
  const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
  const std::vector<fe::Text::Run> runs{
      {"路程：" + std::string(static_cast<size_t>(state.range(0)), '9') + "m", fe::Color::White()}};
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (auto _ : state) {
    dl->_ResetForNewFrame();
    dl->PushClipRectFullScreen();
    dl->PushTextureID(ImGui::GetIO().Fonts->TexID);
    fe::DrawUiText(*dl, font, runs, glm::vec4(20, 130, 300, 40), 30, fe::TextAnchor::MiddleLeft, false);
    benchmark::DoNotOptimize(dl->VtxBuffer.Size);
  }
  state.counters["vertices"] = static_cast<double>(dl->VtxBuffer.Size);
}
BENCHMARK(LabelOfLength)->Arg(20)->Arg(256)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
