/*
 * Sends the host's text messages to the ReceiveMobelData component and checks what comes of them
 * on the workout screen, the runners, the PlayerData records, the callback lists and the calls
 * made back to the host. Messages go through Send, which delivers a text to an operation by name
 * and then runs one frame. PlayerData, the callback lists, jumpToIndex and Application are static
 * and outlive a scene, so tests take the record pointers beforehand and set the values they rely
 * on. The first fixture uses small JSON scenes with no linked runner unless a test adds one; the
 * second loads the stadium, where user and scene info are accepted.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/path/PathCart.h"
#include "game/GameTest.h"
#include "game/course/RoleRun.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/workout/MainUI.h"
#include "support/TestWorld.h"

namespace {

// A workout screen with its labels, and the receiver linked to it.
const char* kScene = R"({"name":"ReceiverFixture","objects":[
  {"name":"CanvasMain","components":[{"type":"Canvas"},{"type":"MainUI",
     "TextTime":"CanvasMain/TextTime","TextSpeed":"CanvasMain/TextSpeed",
     "TextDistance":"CanvasMain/TextDistance"}],
   "children":[
     {"name":"TextTime","components":[{"type":"Text"}]},
     {"name":"TextSpeed","components":[{"type":"Text"}]},
     {"name":"TextDistance","components":[{"type":"Text"}]}]},
  {"name":"ReceiveMobelData","components":[{"type":"ReceiveMobelData","mainUI":"CanvasMain"}]}
]})";

// The same receiver in a scene without a workout screen.
const char* kBareScene = R"({"name":"Bare","objects":[
  {"name":"ReceiveMobelData","components":[{"type":"ReceiveMobelData"}]}]})";

// Speed is a JSON number and the other members are text. The 3725 seconds are 1 h (3600), 2 min
// (120) and 5 s, shown as 01:02:05.
const char* kReading = R"({"speed":6.5,"distance":"600","elapsedTime":"3725","slop":"2","expendedEnergy":"12",)"
                       R"("heartRate":"120","cadence":"80","resistance":"30","stepCount":"900"})";

// Runs the receiver in a small scene, with or without a workout screen. User and scene info are
// ignored here because no runner is linked.
class Receiver : public fe::test::GameTest {
 protected:
  fe::test::TestWorld tw;

  // The first frame lets the components start. What they called and logged is then cleared, so
  // that a test sees just what its own messages cause; a test about the start itself must load the
  // scene without this helper.
  void LoadFixture(const char* scene = kScene) {
    tw.LoadJson(scene);
    tw.Frames(1);
    tw.host->calls.clear();
    tw.logs.clear();
  }
  // Delivers one message as the host does, between frames.
  void Send(const std::string& op, const std::string& text) {
    tw.Send(op, text);
    tw.Frames(1);
  }
  MainUI* ui() { return tw.Find("CanvasMain")->GetComponent<MainUI>(); }
  std::string Label(const char* path) { return tw.Find(path)->GetComponent<fe::Text>()->text; }
  // Counts lines, not occurrences: a line that names the operation twice still adds one.
  int LinesNaming(const std::string& op) const {
    int n = 0;
    for (auto& l : tw.logs) n += l.find(op) != std::string::npos;
    return n;
  }
};

// The host addresses operations by text, so renaming a registered method would cut off its
// messages. The mainUI field must be registered as well, for scene files link the screen through
// it.
TEST_F(Receiver, RegistersTheSevenOperationsByName) {
  const fe::TypeInfo* type = fe::Registry::Get().Find("ReceiveMobelData");
  ASSERT_TRUE(type);
  for (const char* op : {"ReceiveData", "ReceiveUserInfo", "ReceiveSceneInfo", "ReceiveControl", "LoadSceneByIndex",
                         "CloseAndCheckout", "PauseMachine"})
    EXPECT_TRUE(type->method(op)) << op;
  EXPECT_TRUE(type->field("mainUI"));
}

TEST_F(Receiver, FirstFrameKeepsTheScreenAwakeAndLogsATestCommand) {
  // Starts from the other setting, so that the change can only come from the receiver's first
  // frame. The scene is loaded directly because LoadFixture would clear the log line checked
  // below.
  fe::Application::Get().sleepTimeout = fe::Application::kSystemSetting;
  tw.LoadJson(kBareScene);
  tw.Frames(1);
  EXPECT_EQ(fe::Application::Get().sleepTimeout, fe::Application::kNeverSleep);
  EXPECT_TRUE(tw.Logged(R"(ReceiveMobelData ReceiveMobelData: {"command":"turnLeft"})"));
}

TEST_F(Receiver, ReadingReachesTheScreenAndIsStoredShared) {
  LoadFixture();
  // Set by hand so that its clearing by an accepted reading becomes visible.
  ui()->isReadyRun = true;
  Send("ReceiveData", kReading);
  EXPECT_EQ(Label("CanvasMain/TextTime"), "01:02:05");
  EXPECT_NE(Label("CanvasMain/TextSpeed").find("6.5km/h"), std::string::npos);
  EXPECT_FALSE(ui()->isReadyRun);
  ASSERT_TRUE(PlayerData::stageBean);
  EXPECT_EQ(PlayerData::stageBean->elapsedTime, "3725");
  EXPECT_EQ(PlayerData::stageBean->stepCount, "900");
  EXPECT_FLOAT_EQ(PlayerData::stageBean->speed, 6.5f);
  // The pointers are compared, not the contents: the screen must hold the very record that
  // PlayerData holds.
  EXPECT_EQ(PlayerData::stageBean, ui()->heldReading()) << "one record shared by reference";
  EXPECT_TRUE(tw.logs.empty());
}

// While a free runner lives it takes the live speed, and the runner linked
// as characterControl gets none; once it is gone the linked runner does.
TEST_F(Receiver, AFreeRunnerTakesTheSpeedBeforeTheLinkedRunner) {
  // Builds the scene by editing the fixture's text: the first replace adds the characterControl
  // link, the second puts two more objects in front of the closing "]}", which rfind finds at the
  // end. Either edit depends on the exact spelling in kScene.
  std::string scene = kScene;
  scene.replace(scene.find(R"("mainUI":"CanvasMain"})"), std::string(R"("mainUI":"CanvasMain"})").size(),
                R"("mainUI":"CanvasMain","characterControl":"DollyCart1#CharacterControl"})");
  scene.replace(scene.rfind("]}"), 2, R"(,
    {"name":"DollyCart1","components":[{"type":"PathCart"},{"type":"CharacterControl","pathCart":"DollyCart1"}]},
    {"name":"FreeRunner","components":[{"type":"RoleRun"}]}]})");
  LoadFixture(scene.c_str());
  auto* cart = tw.Find("DollyCart1")->GetComponent<fe::PathCart>();
  auto* free = tw.Find("FreeRunner")->GetComponent<RoleRun>();
  Send("ReceiveData", R"({"speed":12,"elapsedTime":"5"})");
  // The free runner takes the figure as sent, 12, without conversion.
  EXPECT_FLOAT_EQ(free->speed, 12.f);
  EXPECT_FLOAT_EQ(cart->speed, 0.f) << "the course runner never gets it";
  // Destroyed at once rather than at the end of a frame, so the next message already finds no free
  // runner.
  fe::DestroyImmediate(tw.Find("FreeRunner"));
  Send("ReceiveData", R"({"speed":9,"elapsedTime":"6"})");
  // The linked runner's cart moves in metres per second: 9 km/h / 3.6 = 2.5.
  EXPECT_NEAR(cart->speed, 9 / 3.6f, 1e-5f);
}

// The elapsed time is missing, not whole, or too large for a 32-bit integer. Such a reading must
// leave the record, the flag and the labels as the last good one set them, and log that it was not
// applied.
TEST_F(Receiver, ReadingWithoutUsableElapsedTimeStopsAfterTheScreen) {
  LoadFixture();
  // A good reading first, so that there are a record and a label the refused ones could wrongly
  // overwrite.
  Send("ReceiveData", kReading);
  auto before = PlayerData::stageBean;
  ui()->isReadyRun = true;
  for (const char* text : {R"({"speed":9,"distance":"700"})", R"({"speed":9,"elapsedTime":"1.5"})",
                           R"({"speed":9,"elapsedTime":"99999999999"})"}) {
    Send("ReceiveData", text);
    EXPECT_EQ(PlayerData::stageBean, before) << text;
    EXPECT_TRUE(ui()->isReadyRun) << text;
    EXPECT_EQ(Label("CanvasMain/TextTime"), "01:02:05") << text;
    EXPECT_TRUE(tw.Logged("ReceiveMobelData ReceiveMobelData: ReceiveData: reading not applied")) << text;
    tw.logs.clear();
  }
}

// Neither message may store a record, run a subscriber or reach the host when no screen is linked.
// The two seconds give any delayed effect time to show.
TEST_F(Receiver, WithoutAScreenLinkNothingIsStored) {
  LoadFixture(kBareScene);
  auto before = PlayerData::stageBean;
  int fired = 0;
  ReceiveMobelData::actReceiveControl += [&] { ++fired; };
  Send("ReceiveData", kReading);
  Send("ReceiveControl", R"({"command":"turnLeft"})");
  tw.Seconds(2);
  EXPECT_EQ(PlayerData::stageBean, before);
  EXPECT_FALSE(PlayerData::controlData->command);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(tw.host->calls.empty());
  EXPECT_FALSE(fe::Application::Get().quitRequested);
}

// Without a workout there is nothing to upload, but the host's order to end
// is carried out (the loading scene, a scene that failed to come).
TEST_F(Receiver, WithoutAScreenTheHostsOrdersToEndStillStopAndQuit) {
  for (const char* op : {"CloseAndCheckout", "PauseMachine"}) {
    SCOPED_TRACE(op);
    // Application outlives the scene, so the quit request of the first round would satisfy the
    // check in the second. A fresh one makes each operation prove itself.
    fe::Application::Get() = fe::Application{};
    LoadFixture(kBareScene);
    Send(op, "");
    // The machine is stopped with no uploadScore before it, since there is no workout to report.
    EXPECT_EQ(tw.host->calls, std::vector<std::string>{"stopMachine"});
    EXPECT_TRUE(fe::Application::Get().quitRequested);
    EXPECT_TRUE(tw.Logged("no workout screen here"));
  }
}

// The link was valid when the scene was loaded. Once its target is destroyed the receiver must
// treat it like a link that was never set, and store nothing.
TEST_F(Receiver, ScreenDestroyedCountsAsAbsent) {
  LoadFixture();
  auto before = PlayerData::stageBean;
  fe::DestroyImmediate(tw.Find("CanvasMain"));
  Send("ReceiveData", kReading);
  EXPECT_EQ(PlayerData::stageBean, before);
}

TEST_F(Receiver, AScreenWithoutAMiniMapSaysSoWhenAskedToRedrawIt) {
  LoadFixture();
  // The fixture's MainUI has no miniMap linked, so the request must end in this single log line
  // and not in a crash.
  ui()->UpDateMiniMap();
  EXPECT_EQ(tw.logs, std::vector<std::string>{"MainUI CanvasMain: no miniMap to update"});
}

// The scene has a screen but no characterControl, and the receiver looks for the runner before it
// reads the text. That is why even "not json" leaves no log line, and why the host is not asked
// for scene info.
TEST_F(Receiver, UserAndSceneInfoAreIgnoredWithoutARunner) {
  LoadFixture();
  auto user = PlayerData::userData;
  auto info = PlayerData::sceneInfo;
  int fired = 0;
  ReceiveMobelData::actReceiveSceneInfo += [&] { ++fired; };
  Send("ReceiveUserInfo", R"({"userName":"李雷","sex":"2","machineTypeIndex":""})");
  Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":1500})");
  Send("ReceiveUserInfo", "not json");
  EXPECT_EQ(PlayerData::userData, user);
  EXPECT_EQ(PlayerData::sceneInfo, info);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(tw.host->calls.empty()) << "no requestReceiveSceneInfo";
  EXPECT_TRUE(tw.logs.empty()) << "ignored whole, not even decoded";
}

// Subscribers take no argument and read the command from PlayerData, so the record has to be
// replaced before they run. They are called in the order in which they were added.
TEST_F(Receiver, ControlIsStoredThenSubscribersRunInOrder) {
  LoadFixture();
  std::vector<std::string> seen;
  ReceiveMobelData::actReceiveControl += [&] { seen.push_back("a:" + TextOf(PlayerData::controlData->command)); };
  ReceiveMobelData::actReceiveControl += [&] { seen.push_back("b:" + TextOf(PlayerData::controlData->command)); };
  Send("ReceiveControl", R"({"command":"turnRight"})");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:turnRight", "b:turnRight"}));
  // A command that is no text is refused: nobody is called, and the previous record stays.
  Send("ReceiveControl", R"({"command":5})");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(PlayerData::controlData->command, "turnRight");
}

TEST_F(Receiver, LoadSceneByIndexRecordsTheIndexAndGoesToTheLoadingScene) {
  struct Case {
    const char* text;
    int index;
  };
  const Case cases[] = {{"1", 1}, {" +1 ", 1}, {"0", 0}};
  // The scene is loaded anew for each row because the operation leaves it. The index starts at 5,
  // a value in no row, so a missing write would show.
  for (const auto& c : cases) {
    LoadFixture();
    ReceiveMobelData::jumpToIndex = 5;
    Send("LoadSceneByIndex", c.text);
    EXPECT_EQ(ReceiveMobelData::jumpToIndex, c.index) << c.text;
    // The loading scene is the one at build index 0; the requested index merely waits in
    // jumpToIndex.
    EXPECT_EQ(tw.world.activeScene().buildIndex(), 0) << c.text;
    EXPECT_EQ(tw.world.activeScene().name(), tw.world.scenes().buildList().at(0));
  }
}

// An index the build does not have would strand the host in the loading
// scene: the request is refused and the game stays where it is.
TEST_F(Receiver, LoadSceneByIndexOutsideTheBuildStaysInTheScene) {
  // The build's scene count is the first index past its end.
  const std::string pastTheEnd = std::to_string(tw.world.scenes().sceneCountInBuild());
  // All three are well-formed integers, so they pass the number check and must be stopped by the
  // range check. The last one is the smallest index that is too large.
  for (const std::string& text : {std::string("-3"), std::string("42"), pastTheEnd}) {
    SCOPED_TRACE(text);
    LoadFixture();
    ReceiveMobelData::jumpToIndex = 5;
    Send("LoadSceneByIndex", text);
    // Extra frames, so that a scene change wrongly under way would have happened by the time of
    // the checks.
    tw.Frames(2);
    EXPECT_EQ(tw.world.activeScene().name(), "ReceiverFixture");
    EXPECT_EQ(ReceiveMobelData::jumpToIndex, 5);
    EXPECT_TRUE(tw.Logged("no scene at build index " + text));
  }
}

// 2147483648 is one more than a 32-bit int can hold, and "1 2" has text after the number. Each of
// these must leave the index and the scene alone and log exactly one line that names the
// operation.
TEST_F(Receiver, LoadSceneByIndexWithANonIntegerChangesNothing) {
  for (const char* text : {"", "one", "1.0", "2147483648", "1 2", "\xff"}) {
    LoadFixture();
    ReceiveMobelData::jumpToIndex = 7;
    Send("LoadSceneByIndex", text);
    EXPECT_EQ(ReceiveMobelData::jumpToIndex, 7) << text;
    EXPECT_EQ(tw.world.activeScene().name(), "ReceiverFixture") << text;
    EXPECT_EQ(LinesNaming("LoadSceneByIndex"), 1) << text;
  }
}

// Both operations ignore their text, so each gets one that could not be decoded. The recorded host
// calls must be the same, in the same order.
TEST_F(Receiver, PauseMachineEndsTheWorkoutExactlyAsCloseAndCheckout) {
  std::vector<std::string> calls[2];
  const char* ops[2] = {"CloseAndCheckout", "PauseMachine"};
  for (int i = 0; i < 2; ++i) {
    LoadFixture();
    // Cleared before each round, or the second operation would pass on the first one's quit
    // request.
    fe::Application::Get().quitRequested = false;
    Send("ReceiveData", kReading);  // 600 m: enough to upload
    Send(ops[i], i == 0 ? "{not read" : "\xff\xfe anything");
    // The end of the workout is given 1.5 s to finish before the calls are copied.
    tw.Seconds(1.5);
    calls[i] = tw.host->calls;
    EXPECT_TRUE(fe::Application::Get().quitRequested) << ops[i];
  }
  EXPECT_EQ(calls[0], (std::vector<std::string>{"uploadScore", "stopMachine"}));
  EXPECT_EQ(calls[0], calls[1]);
  // The flag lives in Application, not in this test's world, so it is put back by hand.
  fe::Application::Get().quitRequested = false;
}

// The lists are static, and callbacks of a destroyed scene would otherwise run against objects
// that are gone. The jump index has to survive the same moment, because LoadSceneByIndex stores it
// just before the scene is replaced.
TEST_F(Receiver, DestroyEmptiesTheCallbackListsButKeepsTheJumpIndex) {
  LoadFixture();
  int oldFired = 0, newFired = 0;
  ReceiveMobelData::actReceiveControl += [&] { ++oldFired; };
  ReceiveMobelData::actReceiveSceneInfo += [&] { ++oldFired; };
  ReceiveMobelData::jumpToIndex = 3;
  tw.LoadJson(kScene);  // a scene change destroys the old receiver
  EXPECT_TRUE(ReceiveMobelData::actReceiveControl.empty());
  EXPECT_TRUE(ReceiveMobelData::actReceiveSceneInfo.empty());
  EXPECT_EQ(ReceiveMobelData::jumpToIndex, 3);
  // Subscribed before the new receiver's first frame: its start must not empty the list again, or
  // this callback would be lost.
  ReceiveMobelData::actReceiveControl += [&] { ++newFired; };
  tw.Frames(1);
  Send("ReceiveControl", R"({"command":"turnLeft"})");
  EXPECT_EQ(oldFired, 0);
  EXPECT_EQ(newFired, 1);
}

// Every hostile text, on every operation that decodes: dropped with one log
// line naming the operation, and nothing changes.
TEST_F(Receiver, HostileTextsAreDroppedWithOneLineAndNoChange) {
  const std::string big(10'000'000, 'x');
  // Texts that fit no record: nothing at all, cut-off JSON, a top level that is no object, broken
  // UTF-8, nesting 100,000 deep that could exhaust a recursive parser's stack, ten million
  // characters without an end, and a number beyond double's range. The last text is given its
  // length, 20, because the 19 characters of JSON are followed by a NUL that the string would
  // otherwise lose.
  const std::vector<std::string> hostile = {
      "",
      "{",
      "null",
      "[1,2]",
      "{\"distance\":\"\xc3\x28\"}",
      "\xff\xfe\xfd",
      std::string(100000, '['),
      std::string(100000, '{'),
      "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
      "{\"distance\":\"" + big,
      "{\"elapsedTime\":\"1\",\"speed\":-1e999}",
      std::string("{\"elapsedTime\":\"1\"}\0", 20),
  };
  LoadFixture();
  // Good messages first, so that both records and the label hold something that a badly handled
  // text could change.
  Send("ReceiveData", kReading);
  Send("ReceiveControl", R"({"command":"turnLeft"})");
  int fired = 0;
  ReceiveMobelData::actReceiveControl += [&] { ++fired; };
  const auto stage = PlayerData::stageBean;
  const auto control = PlayerData::controlData;
  const std::string time = Label("CanvasMain/TextTime");
  // Well-formed JSON that fails on a field of that one operation: 1e39 fits a double but not a
  // float, and the others give a number where text is due, text where a number is due, or an
  // array.
  const std::pair<const char*, std::vector<std::string>> ops[] = {
      {"ReceiveData",
       {"{\"elapsedTime\":\"1\",\"speed\":1e39}", "{\"elapsedTime\":1}", "{\"speed\":\"5\",\"elapsedTime\":\"1\"}"}},
      {"ReceiveControl", {"{\"command\":123}", "{\"command\":[]}"}},
  };
  for (const auto& [op, own] : ops) {
    std::vector<std::string> texts = hostile;
    texts.insert(texts.end(), own.begin(), own.end());
    for (const auto& text : texts) {
      tw.logs.clear();
      // Set again for each text, because an accepted reading would clear it and so give itself
      // away below.
      ui()->isReadyRun = true;
      Send(op, text);
      EXPECT_EQ(LinesNaming(op), 1) << op << " " << text.substr(0, 40);
      ASSERT_EQ(tw.logs.size(), 1u) << op << " " << text.substr(0, 40);
      // The line must stay short even when the refused text has ten million characters, so the
      // text can't be logged whole.
      EXPECT_LT(tw.logs[0].size(), 200u);
      EXPECT_EQ(PlayerData::stageBean, stage);
      EXPECT_EQ(PlayerData::controlData, control);
      EXPECT_TRUE(ui()->isReadyRun);
      EXPECT_EQ(Label("CanvasMain/TextTime"), time);
    }
  }
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(tw.host->calls.empty());
}

// Size alone is no reason to refuse a reading. The elapsed time must be a usable integer, but
// heart rate and distance are kept as text, so ten million digits are cut to the limit and not
// rejected as a number.
TEST_F(Receiver, HugeButValidReadingIsTaken) {
  LoadFixture();
  const std::string big(10'000'000, '9');
  Send("ReceiveData", R"({"elapsedTime":"5","heartRate":")" + big + R"(","distance":")" + big + R"("})");
  EXPECT_EQ(Label("CanvasMain/TextTime"), "00:00:05");
  // Held to the text limit as it is decoded: the labels never carry megabytes.
  EXPECT_EQ(*PlayerData::stageBean->heartRate, big.substr(0, kMaxRecordText));
  EXPECT_EQ(Label("CanvasMain/TextDistance"), "路程：" + big.substr(0, kMaxRecordText) + "m");
}

}  // namespace

namespace {

// The stadium: the receiver links the workout screen and the player's runner.
class ReceiverOnS1 : public fe::test::GameTest {
 protected:
  fe::test::TestWorld tw;

  // Loads the stadium scene and stops if it can't be loaded, as each test here needs its objects.
  // What the scene did in its first two frames is cleared before the test begins.
  void SetUp() override {
    fe::test::GameTest::SetUp();
    ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
    tw.Frames(2);
    tw.host->calls.clear();
    tw.logs.clear();
  }
  void Send(const std::string& op, const std::string& text) {
    tw.Send(op, text);
    tw.Frames(1);
  }
  bool Shown(const char* path) { return tw.Find(path)->activeInHierarchy(); }
  float CartSpeed() { return tw.Find("DollyCart1")->GetComponent<fe::PathCart>()->speed; }
};

TEST_F(ReceiverOnS1, UserInfoIsStoredAppliedAndAsksForTheSceneInfo) {
  struct Case {
    // Raw JSON, quotes included, so that a row can also stand for null.
    const char* type;
    const char* stored;
    bool speedPanels;
    bool resistancePanel;
  };
  // Empty and null types are stored as "1". Type "1" shows the speedSetting and poDuSetting
  // panels, type "2" the resistanceSetting panel.
  const Case cases[] = {{"\"\"", "1", true, false},
                        {"null", "1", true, false},
                        {"\"2\"", "2", false, true},
                        {"\"1\"", "1", true, false},
                        {"\"7\"", "7", true, false}};
  for (const auto& c : cases) {
    // "7" is passed on as it is; the panels keep what the previous case showed.
    tw.host->calls.clear();
    Send("ReceiveUserInfo", std::string(R"({"userName":"李雷","sex":"2","machineTypeIndex":)") + c.type + "}");
    ASSERT_TRUE(PlayerData::userData);
    EXPECT_EQ(PlayerData::userData->machineTypeIndex, c.stored) << c.type;
    EXPECT_EQ(PlayerData::userData->userName, "李雷");
    // Each accepted user info is answered with exactly one request for the scene info.
    EXPECT_EQ(tw.host->calls, std::vector<std::string>{"requestReceiveSceneInfo"}) << c.type;
    EXPECT_EQ(Shown("CanvasMain/speedSetting"), c.speedPanels) << c.type;
    EXPECT_EQ(Shown("CanvasMain/poDuSetting"), c.speedPanels) << c.type;
    EXPECT_EQ(Shown("CanvasMain/resistanceSetting"), c.resistancePanel) << c.type;
  }
}

TEST_F(ReceiverOnS1, SceneInfoIsStoredBeforeSubscribersRun) {
  std::vector<int> seen;
  // The callback reads the stored record, so it would see an older distance, or none, if
  // subscribers ran before the store.
  ReceiveMobelData::actReceiveSceneInfo += [&] { seen.push_back(PlayerData::sceneInfo->pointDistance); };
  // The record has no member "note"; an unknown member is skipped, even with nested values inside,
  // and doesn't make the text invalid.
  Send("ReceiveSceneInfo", R"({"endPoint":false,"pointDistance":2000,"note":{"a":[1]}})");
  EXPECT_EQ(seen, std::vector<int>{2000});
  EXPECT_FALSE(PlayerData::sceneInfo->endPoint);
}

// Loading the same scene again still replaces the receiver, which empties the list. The first
// callback must stay silent even though the new scene has the same name.
TEST_F(ReceiverOnS1, AfterASceneChangeSceneInfoReachesOnlyTheNewScenesSubscribers) {
  int oldFired = 0, newFired = 0;
  ReceiveMobelData::actReceiveSceneInfo += [&] { ++oldFired; };
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  tw.Frames(1);
  ReceiveMobelData::actReceiveSceneInfo += [&] { ++newFired; };
  Send("ReceiveSceneInfo", R"({"endPoint":false,"pointDistance":100})");
  EXPECT_EQ(oldFired, 0);
  EXPECT_EQ(newFired, 1);
}

TEST_F(ReceiverOnS1, ReadingDrivesTheRunner) {
  Send("ReceiveData", R"({"speed":7.2,"elapsedTime":"10","distance":"20"})");
  // 7.2 km/h / 3.6 = 2 m/s.
  EXPECT_NEAR(CartSpeed(), 2.f, 1e-5f);
  // A reading the screen refuses leaves the runner as it was.
  Send("ReceiveData", R"({"speed":36,"distance":"30"})");
  // Had the speed been passed on, the cart would now run at 36 / 3.6 = 10. The reading lacks an
  // elapsed time, so it must not reach the runner either.
  EXPECT_NEAR(CartSpeed(), 2.f, 1e-5f);
}

// With a runner present these texts are decoded, so each refusal is logged, unlike in the scene
// without one. Among them are a distance one above the 32-bit range, a fraction, a flag given as
// text, and a stray byte after a complete object.
TEST_F(ReceiverOnS1, BadUserAndSceneInfoAreDroppedWithOneLine) {
  int fired = 0;
  ReceiveMobelData::actReceiveSceneInfo += [&] { ++fired; };
  const auto user = PlayerData::userData;
  const auto info = PlayerData::sceneInfo;
  const std::pair<const char*, std::vector<std::string>> ops[] = {
      {"ReceiveUserInfo", {"", "{", std::string(100000, '['), R"({"sex":1})", R"({"userName":["x"]})", "\xff"}},
      {"ReceiveSceneInfo",
       {"", "[]", std::string(100000, '{'), R"({"pointDistance":2147483648})", R"({"pointDistance":1.5})",
        R"({"endPoint":"true"})", "{\"endPoint\":true}\xff"}},
  };
  for (const auto& [op, texts] : ops) {
    for (const auto& text : texts) {
      tw.logs.clear();
      Send(op, text);
      // Stops here when the count is wrong, since the next check reads the first line.
      ASSERT_EQ(tw.logs.size(), 1u) << op << " " << text.substr(0, 40);
      EXPECT_NE(tw.logs[0].find(op), std::string::npos) << tw.logs[0];
    }
  }
  EXPECT_EQ(PlayerData::userData, user);
  EXPECT_EQ(PlayerData::sceneInfo, info);
  EXPECT_EQ(fired, 0);
  // A refused user info must not be followed by a request for scene info.
  EXPECT_TRUE(tw.host->calls.empty());
}

}  // namespace
