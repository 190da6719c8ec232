// The frame loop under the fixed clock: clocks, time scale, running for
// frames or seconds, input read in the frame after it arrives, application
// requests, and the log hook.
#include <gtest/gtest.h>

#include <thread>

#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

TEST(FrameLoop, ClocksUnderTheFixedStep) {
  test::TestWorld tw;
  EXPECT_EQ(Time::frameCount(), 0);
  tw.Frames(1);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.f) << "above 0 from the first frame";
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 60);
  Time::setTimeScale(0.5f);
  tw.Frames(1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 120);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 60);
  // Game time adds up the scaled steps: 1/60 s at scale 1, then 1/120 s at scale 0.5, 0.025 s in
  // all.
  EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 60 + 1.0 / 120, 1e-12);
  // A negative scale is held at 0, so game time can stop but not run backwards.
  Time::setTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST(FrameLoop, RunForFramesOrSeconds) {
  test::TestWorld tw;
  tw.Seconds(1);
  EXPECT_EQ(Time::frameCount(), 60);
  tw.Seconds(10);
  EXPECT_EQ(Time::frameCount(), 660) << "fixed steps add up without drift";
  Time::setTimeScale(2);
  tw.Seconds(1);
  // At scale 2 each frame moves game time by 2/60 s, so one second takes 30 frames: 660 + 30 =
  // 690.
  EXPECT_EQ(Time::frameCount(), 690);
  Time::setTimeScale(0);
  tw.Seconds(1);  // game time stands still: ends on unscaled time, no hang
  EXPECT_EQ(Time::frameCount(), 750);
  WorldOptions o;
  o.fixedStep = 1.0 / 30;
  test::TestWorld thirty(o);
  thirty.Seconds(2);
  // The static clock now answers for the newer world, though the first is still alive: 2 s in
  // steps of 1/30 s is 60 frames, not added to the 750 before.
  EXPECT_EQ(Time::frameCount(), 60);
}

TEST(FrameLoop, QuitStopsTheRunAndIsAnnounced) {
  test::TestWorld tw;
  int announced = 0;
  tw.world.app().onQuit += [&] { ++announced; };
  auto* p = tw.world.CreateObject("q")->AddComponent<test::Probe>();
  p->hook = [](test::Probe&, const std::string& step) {
    if (step == "Update" && Time::frameCount() == 3) Application::Get().Quit();
  };
  tw.Frames(100);
  // The quit comes from inside frame 3, which is still counted; no further frame begins, although
  // 100 were asked for.
  EXPECT_EQ(Time::frameCount(), 3);
  // A repeated request is not announced again, and the same holds for Unload below.
  Application::Get().Quit();
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(tw.Logged("application: quit requested"));
  int unloads = 0;
  tw.world.app().onUnload += [&] { ++unloads; };
  Application::Get().Unload();
  Application::Get().Unload();
  EXPECT_EQ(unloads, 1);
  EXPECT_TRUE(Application::Get().unloadRequested);
}

TEST(FrameLoop, ApplicationSettingsAreData) {
  test::TestWorld tw;
  Application& app = Application::Get();
  EXPECT_FALSE(app.isAndroid());
  app.platform = Platform::Android;
  app.targetFrameRate = 30;
  app.sleepTimeout = Application::kNeverSleep;
  // Set through Application::Get() and read through the world: both lead to the same object.
  EXPECT_TRUE(tw.world.app().isAndroid());
  EXPECT_EQ(tw.world.app().targetFrameRate, 30);
}

TEST(FrameLoop, KeysAxesAndPointerAreReadInTheFollowingFrame) {
  test::TestWorld tw;
  Input& in = Input::Get();
  in.PressKey("Escape");
  EXPECT_FALSE(in.BackKeyDown()) << "queued until the next frame";
  tw.Frames(1);
  EXPECT_TRUE(in.BackKeyDown());
  EXPECT_TRUE(in.GetKeyDown("Escape"));
  tw.Frames(1);
  EXPECT_FALSE(in.BackKeyDown()) << "down for one frame only";

  in.SetAxis("Horizontal", -3);
  // An axis is a held state, unlike the key above: it still reads the same after five frames with
  // no new call.
  tw.Frames(5);
  EXPECT_EQ(in.GetAxis("Horizontal"), -1.f) << "held and clamped";
  EXPECT_EQ(in.GetAxis("Vertical"), 0.f);

  in.SetPointer(100, 200);
  in.SetPointerDown(true);
  tw.Frames(1);
  // Pressed and released are each true for one frame, while held lasts from the press until the
  // release is taken in.
  EXPECT_TRUE(in.pointerHeld() && in.pointerPressedThisFrame());
  tw.Frames(1);
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_FALSE(in.pointerPressedThisFrame());
  in.SetPointerDown(false);
  tw.Frames(1);
  EXPECT_TRUE(in.pointerReleasedThisFrame());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerX(), 100.f);
  EXPECT_EQ(in.pointerY(), 200.f);
}

TEST(Log, SinksGetEveryLineFromAnyThread) {
  std::vector<std::string> lines;
  std::mutex m;
  const int id = log::AddSink([&](std::string_view l) {
    // Lines arrive from four threads at once; the lock guards the test's own vector, whatever the
    // log does around its sinks.
    std::lock_guard lock(m);
    lines.emplace_back(l);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) log::Linef("thread {} line {}", t, i);
    });
  // All threads must finish before the sink goes and the lines are counted: 4 threads of 100 lines
  // give 400, and the line logged after removal must not make it 401.
  for (auto& th : threads) th.join();
  log::RemoveSink(id);
  log::Line("after removal");
  EXPECT_EQ(lines.size(), 400u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "thread 3 line 99"), 1);
}

}  // namespace
}  // namespace fe
