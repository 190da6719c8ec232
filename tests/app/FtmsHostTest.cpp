// The Bluetooth machine host end to end, against a stand-in for BlueZ on a
// private bus (tests/app/bluez/fake_bluez.py): the scan, a treadmill
// workout, a bike on the river, a dropped link and a hostile device.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <thread>

#include "AppFixture.h"
#include "ChildProcess.h"
#include "FakeBluez.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HostSetup.h"
#include "app/Protocol.h"
#include "game/endless/RoadPointMove.h"

using apptest::FakeBluez;
using apptest::RunFitgame;
using nlohmann::json;

namespace {

const char* kTreadmill = "AA:00:00:00:00:01";
const char* kBike = "AA:00:00:00:00:02";
const char* kFreeRun = R"({"endPoint":false,"pointDistance":0})";

std::vector<json> Readings(const std::vector<std::string>& lines) {
  const std::string tag = "log ftms: send ReceiveData ";
  std::vector<json> out;
  for (auto& l : lines)
    if (l.rfind(tag, 0) == 0) out.push_back(json::parse(l.substr(tag.size())));
  return out;
}

int Distance(const json& reading) { return std::stoi(reading.value("distance", "0")); }

size_t CountPart(const std::vector<std::string>& lines, const std::string& part) {
  return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines)
    if (l.rfind("log Animator", 0) != 0) out += l + "\n";
  return out;
}

}  // namespace

TEST(FtmsHostEndToEnd, TheScanListsMachinesAndStrapsWithTheirTypesAndNothingElse) {
  FakeBluez bluez;
  ASSERT_TRUE(bluez.ready());
  auto r = RunFitgame({"--scan-machines", "--scan-seconds", "1"}, "", 30000, {bluez.Env()});
  ASSERT_EQ(r.code, 0) << r.errors;
  // The bike, the rower and the cross trainer show only once discovery
  // runs; the bike advertises no machine type, so its characteristics tell;
  // the mouse is neither a machine nor a strap.
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "machine AA:00:00:00:00:03 heartrate Pulse H3",
                         "machine AA:00:00:00:00:01 treadmill Run Deck T1", "machine AA:00:00:00:00:02 bike Spin B2",
                         "machine AA:00:00:00:00:05 rower Row R5", "machine AA:00:00:00:00:06 crosstrainer Glide X6"}));
  const auto discovery = bluez.Log("discovery");
  ASSERT_EQ(discovery.size(), 2u);
  EXPECT_GE(discovery[1]["t"].get<double>() - discovery[0]["t"].get<double>(), 0.9)
      << "it discovers for the whole --scan-seconds";
  // The bike was connected to learn its type, and left as it was found.
  EXPECT_EQ(bluez.Log("connect").size(), 1u);
  EXPECT_EQ(bluez.Log("disconnect").size(), 1u);
}

TEST(FtmsHostEndToEnd, NoAdapterOrNoBluezIsAClearErrorWithExitOne) {
  FakeBluez bluez({"--no-adapter"});
  ASSERT_TRUE(bluez.ready());
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--scan-machines", "--scan-seconds", "1"}, bluez.Env()},
      {{"--headless", "--host", "ftms", "--frames", "1"}, bluez.Env()},
      {{"--scan-machines"}, "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/bus"},
  };
  for (const auto& [args, env] : cases) {
    auto r = RunFitgame(args, "", 30000, {env});
    EXPECT_EQ(r.code, 1) << args[0];
    const bool clear = env == bluez.Env() ? r.errors.find("no Bluetooth adapter") != std::string::npos
                                          : r.errors.find("cannot reach the system bus") != std::string::npos;
    EXPECT_TRUE(clear) << r.errors;
  }
}

TEST(FtmsHostEndToEnd, ATreadmillWorkoutShowsTheMachineAndWritesTheUsersOpsInOrder) {
  // Its counter starts at 600 m: the back button checks out and uploads.
  FakeBluez bluez({"--start-distance", "600"});
  ASSERT_TRUE(bluez.ready());
  const std::string script = apptest::TempPath("treadmill.txt");
  const std::string summary = apptest::TempPath("workout.json");
  apptest::WriteFile(script,
                     "@seconds 2\n@click CanvasMain/speedSetting/Add\n@click CanvasMain/buttonStart\n@seconds 5\n"
                     "@text CanvasMain/TextSpeed\n@text CanvasMain/TextDistance\n"
                     "@click CanvasMain/speedSetting/Add\n@seconds 3\n@text CanvasMain/TextSpeed\n"
                     "@click CanvasMain/buttonPause\n@seconds 2\n@click CanvasMain/buttonBack\n@seconds 3\n");
  const auto t0 = std::chrono::steady_clock::now();
  // No address: the first machine, though the strap is listed before it.
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--scene-info", kFreeRun, "--host", "ftms", "--hr",
                       "auto", "--script", script, "--workout-out", summary},
                      "", 60000, {bluez.Env()});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_GE(took, 11.5) << "headless with a machine the game's seconds are the wall clock's";
  EXPECT_TRUE(r.Has(R"(log ftms: send ReceiveUserInfo {"userName":"李明","sex":"1","machineTypeIndex":"1"})"))
      << Joined(r.lines);
  // The treadmill starts its belt at 3 km/h; the + button asks for 4.
  EXPECT_TRUE(r.Has("text CanvasMain/TextSpeed 速度：3.0km/h")) << Joined(r.Starting("text "));
  EXPECT_TRUE(r.Has("host setSpeed 4"));
  EXPECT_TRUE(r.Has("text CanvasMain/TextSpeed 速度：4.0km/h")) << Joined(r.Starting("text "));
  const auto distance = r.Starting("text CanvasMain/TextDistance ");
  ASSERT_EQ(distance.size(), 1u);
  const auto readings = Readings(r.lines);
  ASSERT_GE(readings.size(), 8u);
  EXPECT_EQ(readings[1]["heartRate"], "150") << "the strap's rate";
  EXPECT_EQ(readings[1]["slop"], "1");
  // The + pressed before the start wrote nothing: no speed before the user's start.
  EXPECT_EQ(bluez.Writes(kTreadmill), (std::vector<std::string>{"00", "07", "029001", "0802", "0801"}));
  for (const auto& w : bluez.Log("write")) EXPECT_EQ(w["type"], "request") << "writes go with response";
  const json s = json::parse(apptest::ReadFile(summary), nullptr, false);
  EXPECT_EQ(s.value("machineTypeIndex", ""), "1") << apptest::ReadFile(summary);
  EXPECT_GT(s.value("distance", 0), 603);
  EXPECT_EQ(s.value("maxSpeed", 0.0), 4.0);
}

TEST(FtmsHostEndToEnd, ABikeOnTheRiverMovesTheBoatAtTheMachinesSpeed) {
  FakeBluez bluez;
  ASSERT_TRUE(bluez.ready());
  setenv("DBUS_SYSTEM_BUS_ADDRESS", bluez.Env().substr(bluez.Env().find('=') + 1).c_str(), 1);
  fitgame::HostSetup hosts;  // outlives the session
  fitgame::GameSession session{fitgame::SessionOptions{}};
  apptest::Capture out{session};
  session.PrintLog(true);
  fitgame::Protocol protocol{session};
  fitgame::Options o;
  o.host = fitgame::HostKind::Ftms;
  o.ftmsAddress = kBike;  // one that shows only once discovery runs
  o.sceneInfo = kFreeRun;
  std::string error;
  ASSERT_TRUE(hosts.Start(o, session, error)) << error;
  ASSERT_TRUE(session.LoadStartScene("S7_BoatOld"));
  auto realSeconds = [&](double s) {
    for (long f = std::lround(s * 60); f > 0; --f) {
      session.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  };
  for (int i = 0; i < 20 && !out.HasPart("ftms: the machine is connected"); ++i) realSeconds(0.5);
  ASSERT_TRUE(out.HasPart("ftms: the machine is connected")) << Joined(out.lines);
  EXPECT_TRUE(out.HasPart(R"("machineTypeIndex":"2")")) << "a bike is a resistance machine for the game";
  protocol.Handle("@click CanvasMain/buttonStart", "test", true);
  realSeconds(3);
  ASSERT_NE(RoadPointMove::instance, nullptr);
  // 18 km/h, halved as the game halves a resistance machine's speed.
  EXPECT_NEAR(RoadPointMove::instance->speed(), 18 / 3.6f * 0.5f, 1e-3f);
  const auto readings = Readings(out.lines);
  ASSERT_GE(readings.size(), 2u);
  EXPECT_EQ(readings.back()["cadence"], "80");
  hosts.Stop();
}

TEST(FtmsHostEndToEnd, ABikesResistanceGoesOntoTheRangeItSupports) {
  FakeBluez bluez;
  ASSERT_TRUE(bluez.ready());
  // A race: its countdown starts the machine; then the panel's +.
  const std::string script = apptest::TempPath("resistance.txt");
  apptest::WriteFile(script, "@seconds 8\n@click CanvasMain/resistanceSetting/Add\n@seconds 1\n");
  auto r = RunFitgame(
      {"--headless", "--scene", "S1_OlympicStadium", "--host", std::string("ftms:") + kBike, "--script", script}, "",
      60000, {bluez.Env()});
  ASSERT_EQ(r.code, 0) << r.errors;
  const auto set = r.Starting("host setResistance ");
  ASSERT_FALSE(set.empty()) << Joined(r.lines);
  // The game's 0-100 over the bike's 1 to 32 in whole steps, written in tenths.
  const double level = std::stod(set.back().substr(std::string("host setResistance ").size()));
  const long want = std::lround(1 + std::round(31 * level / 100)) * 10;
  std::vector<std::string> resistance;
  for (const auto& w : bluez.Writes(kBike))
    if (w.rfind("04", 0) == 0) resistance.push_back(w);
  ASSERT_FALSE(resistance.empty()) << testing::PrintToString(bluez.Writes(kBike));
  EXPECT_EQ(resistance.back(), fmt::format("04{:02x}{:02x}", want & 0xFF, want >> 8)) << set.back();
}

TEST(FtmsHostEndToEnd, AMachineThatStopsItselfOffersTheStartAgainAndTakesNoTargetUntilThen) {
  const struct {
    const char* status;
    const char* says;
  } cases[] = {{"0201", "stopped or paused on it"}, {"03", "safety key"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    FakeBluez bluez({"--status-after-start", "3", c.status});
    ASSERT_TRUE(bluez.ready());
    const std::string script = apptest::TempPath("status.txt");
    apptest::WriteFile(script,
                       "@seconds 2\n@click CanvasMain/buttonStart\n@seconds 5\n@active CanvasMain/buttonStart\n"
                       "@click CanvasMain/speedSetting/Add\n@seconds 1\n@click CanvasMain/buttonStart\n@seconds 3.5\n"
                       "@click CanvasMain/speedSetting/Add\n@seconds 1\n");
    auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--scene-info", kFreeRun, "--host",
                         std::string("ftms:") + kTreadmill, "--script", script},
                        "", 60000, {bluez.Env()});
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(CountPart(r.lines, c.says), 1u) << Joined(r.lines);
    EXPECT_TRUE(r.Has("active CanvasMain/buttonStart true")) << "the start button shows again";
    EXPECT_EQ(CountPart(r.lines, "setSpeed: the machine has not been started by the user; not sent"), 1u);
    // Start, the stop on the machine, the + refused; start again, then the + goes.
    EXPECT_EQ(bluez.Writes(kTreadmill), (std::vector<std::string>{"00", "07", "07", "029001"}));
  }
}

TEST(FtmsHostEndToEnd, ADroppedLinkShowsSpeedZeroReconnectsAndKeepsTheDistance) {
  // The link drops 4 s after the start; the treadmill refuses to connect
  // for 5 s, then starts its counters again from 0.
  FakeBluez bluez({"--drop-after-start", "4", "--down", "5"});
  ASSERT_TRUE(bluez.ready());
  const std::string script = apptest::TempPath("dropped.txt");
  apptest::WriteFile(script, "@seconds 2\n@click CanvasMain/buttonStart\n@seconds 15\n");
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--scene-info", kFreeRun, "--host",
                       std::string("ftms:") + kTreadmill, "--script", script},
                      "", 60000, {bluez.Env()});
  ASSERT_EQ(r.code, 0) << r.errors;
  ASSERT_EQ(CountPart(r.lines, "ftms: the machine's link dropped"), 1u) << Joined(r.lines);
  EXPECT_EQ(CountPart(r.lines, "log ftms: the machine is connected"), 2u);
  const auto readings = Readings(r.lines);
  ASSERT_GE(readings.size(), 12u);
  int before = 0, zeroWhileDown = 0;
  for (size_t i = 1; i < readings.size(); ++i) {
    EXPECT_GE(Distance(readings[i]), Distance(readings[i - 1])) << "distance carries on: " << readings[i];
    if (readings[i]["speed"] == 0.0 && Distance(readings[i]) > 0) ++zeroWhileDown;
    if (readings[i]["speed"] == 0.0 && before == 0) before = Distance(readings[i]);
  }
  EXPECT_GE(zeroWhileDown, 3) << "the last reading at speed 0 while the link is down";
  EXPECT_GT(before, 0);
  EXPECT_GT(Distance(readings.back()), before) << "the machine's new count adds to what was run";
  // It asked every 2 s while refused, and sent no speed after the reconnect.
  const auto refused = bluez.Log("refused");
  ASSERT_GE(refused.size(), 2u);
  for (size_t i = 1; i < refused.size(); ++i)
    EXPECT_NEAR(refused[i]["t"].get<double>() - refused[i - 1]["t"].get<double>(), 2.0, 0.5);
  EXPECT_EQ(bluez.Writes(kTreadmill), (std::vector<std::string>{"00", "07"}));
}

TEST(FtmsHostEndToEnd, AHostileDeviceNeitherStallsTheGameNorGrowsItsMemory) {
  // Hundreds of malformed notifications a second, and a control point that
  // takes writes but never answers.
  FakeBluez bluez({"--hostile"});
  ASSERT_TRUE(bluez.ready());
  const std::string script = apptest::TempPath("hostile.txt");
  apptest::WriteFile(script,
                     "@seconds 2\n@click CanvasMain/buttonStart\n@seconds 6\n@click CanvasMain/speedSetting/Add\n"
                     "@seconds 4\n@click CanvasMain/buttonPause\n@seconds 5\n");
  // A sanitizer build keeps freed memory in quarantine: keep it small, or
  // what it holds would read as growth.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=4";
  const auto t0 = std::chrono::steady_clock::now();
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--scene-info", kFreeRun, "--host",
                       std::string("ftms:") + kTreadmill, "--script", script},
                      "", 90000, {bluez.Env(), asanOptions});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(r.code, 0) << r.errors;
  // Generous for a loaded machine; a game thread that waited on the bus
  // would lose seconds at each unanswered write.
  EXPECT_LT(took, 40) << "17 s of game took " << took << " s";
  // Readings kept their pace; the good notifications among the bad still count.
  const auto readings = Readings(r.lines);
  EXPECT_GE(readings.size(), 13u);
  EXPECT_GE(CountPart(r.lines, "ftms: no answer to request control within 2 s; going on"), 1u) << Joined(r.lines);
  // The writes still went, one after another's timeout.
  EXPECT_EQ(bluez.Writes(kTreadmill), (std::vector<std::string>{"00", "07", "00", "029001", "00", "0802"}));
  // The bad notifications are logged, but not one line each.
  const size_t dropped = CountPart(r.lines, "a notification from the machine is dropped");
  EXPECT_GE(dropped, 1u);
  EXPECT_LE(dropped, 2u);
  // Memory: what the game holds after the first seconds of the flood stays put.
  const auto rss = bluez.Log("rss");
  ASSERT_GE(rss.size(), 20u);
  const int early = rss[8]["kb"].get<int>();
  int late = 0;
  for (size_t i = rss.size() / 2; i < rss.size(); ++i) late = std::max(late, rss[i]["kb"].get<int>());
  EXPECT_LT(late - early, 16 * 1024) << "kB from " << early << " to " << late;
}
