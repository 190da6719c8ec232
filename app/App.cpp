#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/GameSession.h"
#include "app/HostSetup.h"
#include "app/OutLineWriter.h"
#include "app/Protocol.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/Training.h"
#include "app/ftms/Scan.h"
#include "app/history/HistoryCommands.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/scene/SceneManager.h"
#include "game/host/GhostChoice.h"
#include "game/scenes/TestUI.h"

namespace fitgame {
namespace {

// Returns the code so that a caller can write return Fail(...). The text goes to standard error,
// apart from the lines on standard output.
int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "fitgame: %s\n", message.c_str());
  return code;
}

int ListScenes(const Options& o) {
  fe::World world(fe::WorldOptions{.contentDir = o.contentDir});
  const auto& build = world.scenes().buildList();
  if (build.empty()) return Fail("no scenes: " + world.scenes().contentDir() + "/build.json is empty or unreadable");
  for (size_t i = 0; i < build.size(); ++i) std::printf("%zu %s\n", i, build[i].c_str());
  return 0;
}

int ScanMachinesCommand(const Options& o) {
  std::vector<std::string> lines;
  std::string error;
  if (!ftms::ScanMachines(o.scanSeconds, lines, error)) return Fail("--scan-machines: " + error);
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}

int CheckContentCommand(const Options& o) {
  fe::World world(fe::WorldOptions{.contentDir = o.contentDir});
  const ContentReport r = CheckContent(world.scenes());
  for (const auto& p : r.problems)
    std::printf("missing %s %s: %s\n", p.scene.c_str(), p.objectPath.empty() ? "-" : p.objectPath.c_str(),
                p.what.c_str());
  if (r.interrupted) {
    std::printf("content: interrupted after %d of %d scenes, %zu problems so far\n", r.scenesChecked, r.scenesListed,
                r.problems.size());
    return 1;  // the signal's own code replaces it
  }
  std::printf("content: %d scenes checked, %zu problems\n", r.scenesChecked, r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

// A run without --seed is a new race: its seed comes from the clock, kept
// to nine digits so a person can type it back to repeat the run.
uint64_t ClockSeed() {
  const auto ns = std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(1);
  return static_cast<uint64_t>(ns) % 1'000'000'000u;
}

int RunMode(const std::vector<std::string>& args) {
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok()) return Fail(parsed.error, 2);
  Options o = parsed.options;
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (o.listScenes) return ListScenes(o);
  if (o.checkContent) return CheckContentCommand(o);
  if (o.scanMachines) return ScanMachinesCommand(o);
  if (WantsHistoryCommand(o)) return RunHistoryCommand(o);

  std::optional<ReplayFile> replayFile;
  if (!o.replay.empty()) {
    std::string why;
    replayFile = LoadReplay(o.replay, &why);
    if (!replayFile) return Fail("cannot read the replay " + o.replay + ": " + why);
    // The recorded run's own settings, unless the command line says otherwise.
    if (o.scene.empty() && replayFile->scene) o.scene = *replayFile->scene;
    if (!o.fps && replayFile->fps) o.fps = replayFile->fps;
    if (!o.seed) o.seed = replayFile->seed.value_or(1);  // a record without one ran before seeds were kept
  }
  const bool seedFromClock = !o.seed;

  std::unique_ptr<fe::Window> window;
  std::unique_ptr<fe::PreparedScene> startScene;
  if (!o.headless) {
    // Opening a window takes long: the first scene and the UI font are made
    // on other threads meanwhile.
    fe::WindowOptions wo;
    wo.offscreenWithoutDisplay = !o.screenshot.empty();  // a screenshot needs no screen
    wo.vsync = o.screenshot.empty();                     // nobody watches a screenshot's frames
    wo.contentDir = fe::ResolveContentDir(o.contentDir);
    wo.gl = o.gl == "es3" ? fe::GlApi::Es3 : fe::GlApi::Core;
    wo.quality = fe::ParseRenderQuality(o.quality).value_or(fe::RenderQuality::Auto);
    // A screenshot shows a chosen moment the same way on any machine: its
    // look does not follow how fast this one draws.
    if (!o.screenshot.empty() && wo.quality == fe::RenderQuality::Auto) wo.quality = fe::RenderQuality::High;
    wo.whileOpening = [&] { startScene = GameSession::PrepareStartScene(wo.contentDir, o.scene); };
    window = fe::CreateWindow(wo);
  }
  if (!window && !o.screenshot.empty()) return Fail("--screenshot needs a window and none can be opened here");

  // Outlives the hosts and the session, which write to it until their end;
  // a stop signal cuts its last wait for the reader short.
  OutLineWriter stdoutLines(STDOUT_FILENO, OutLineWriter::kMaxPendingBytes, &g_stopRequested);
  HostSetup hosts;  // outlives the session, whose world may call it until the end
  SessionOptions so;
  so.fps = o.fps.value_or(60);
  // A window follows the wall clock, except for a screenshot: it is taken at
  // a chosen moment of game time, so it runs the fixed clock.
  so.realClock = window != nullptr && o.screenshot.empty();
  so.seed = o.seed ? *o.seed : ClockSeed();
  so.contentDir = o.contentDir;
  so.platform = o.platform == "android" ? fe::Platform::Android : fe::Platform::Desktop;
  GameSession session(so);
  session.Adopt(std::move(startScene));
  TestUI::debugUi = o.debugUi;
  GhostChoice::commandLine = o.ghost;
  if (std::string why; !ApplyTraining(o, session, why)) return Fail(why);
  if (window && o.fps) session.world().app().targetFrameRate = static_cast<int>(*o.fps);
  session.output().AddSink([&stdoutLines](const std::string& line) { stdoutLines.Write(line); });
  session.PrintLog(true);

  // A replayed run is a workout already kept, unless a history is named for it.
  if (!o.noHistory && (o.replay.empty() || !o.historyDb.empty())) {
    std::string error;
    if (!session.SetHistory(HistoryPathOf(o), error)) fe::log::Line("history: " + error + "; no workouts are kept");
  }

  Protocol protocol(session);
  session.SetInputRunner([&protocol](const std::string& line) { protocol.RunRecordedInput(line); });

  std::string error;
  if (!hosts.Start(o, session, error)) return Fail(error);

  Recorder recorder;
  if (!o.record.empty()) {
    nlohmann::ordered_json header{{"type", "start"}, {"version", kRecordVersion}, {"seed", so.seed},
                                  {"fps", so.fps},   {"scene", o.scene},          {"host", HostName(o.host)}};
    if (!recorder.Open(o.record, header)) return Fail("cannot write the record " + o.record);
    session.SetRecorder(&recorder);
  }
  std::unique_ptr<ReplayPlayer> replay;
  if (replayFile) {
    replay = std::make_unique<ReplayPlayer>(std::move(*replayFile));
    session.SetReplay(replay.get());
  }

  std::unique_ptr<FileLineSource> script;
  RunPlan plan;
  if (!o.script.empty()) {
    script = std::make_unique<FileLineSource>(o.script);
    if (!script->opened()) return Fail("cannot read the script " + o.script);
    plan.sources.push_back(script.get());
  }
  if (LineSource* s = hosts.lineSource()) plan.sources.push_back(s);

  // Without a scene asked for, the game opens at its home screen (or, in a
  // content folder without one, the first game scene).
  if (o.scene.empty() && session.world().scenes().IndexOf("Home") >= 0) o.scene = "Home";
  if (!session.LoadStartScene(o.scene))
    return Fail("cannot start the scene " + (o.scene.empty() ? "at build index 1" : o.scene));
  // After the scene's announcement, which a host reads as the first line.
  if (seedFromClock) fe::log::Linef("seed {}", so.seed);

  if (o.frames) plan.minFrames = *o.frames;
  if (o.seconds) {
    plan.minFrames = std::lround(*o.seconds * so.fps);
    if (so.realClock) plan.minSeconds = *o.seconds;
  }
  plan.defaultFrames = std::lround(10 * so.fps);
  plan.screenshot = o.screenshot;
  plan.screenshotFrames = plan.minFrames.value_or(60);
  plan.wallClock = hosts.wallClock();

  const int code = window ? RunWindowed(session, protocol, plan, *window) : RunHeadless(session, protocol, plan);
  if (recorder.isOpen()) recorder.End(session.gameTime(), session.frameCount());
  hosts.Stop();
  session.PrintLog(false);
  return code;
}

}  // namespace

int RunApp(const std::vector<std::string>& args) {
  const int code = RunMode(args);
  // Ended by a signal: said so, after the clean shutdown, whatever the mode.
  if (const int sig = g_stopSignal.load()) return 128 + sig;
  return code;
}

}  // namespace fitgame
