// The workout screen through the real S1 scene (and small fixture scenes made
// from the same prefab): what it shows, which buttons it offers, what it asks
// of the host and how a workout ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/GameTest.h"
#include "game/host/ExtString.h"
#include "game/host/PlayerData.h"
#include "game/scenes/TestUI.h"
#include "game/workout/MainUI.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;
using Calls = std::vector<std::string>;

// A scene holding only the workout canvas and the host's receiver, under a
// name of the test's choice (the per-frame rules read the scene's name).
std::string CanvasScene(const std::string& name) {
  // The name is pasted into the JSON as it is, so it must hold no quotes or backslashes. The
  // receiver's link names the object before the # and the component after it.
  return R"({"name":")" + name + R"(","objects":[{"prefab":"WorkoutCanvas","name":"CanvasMain"},
    {"name":"ReceiveMobelData","components":[{"type":"ReceiveMobelData","mainUI":"CanvasMain#MainUI"}]}]})";
}

// A reading built field by field: R().speed(6.5f).distance("120").
struct R {
  StageBean b;
  // The comma assigns first and then yields the builder itself, which is what lets the calls be
  // chained.
  R& speed(float v) { return b.speed = v, *this; }
  R& distance(OptText v) { return b.distance = std::move(v), *this; }
  R& elapsedTime(OptText v) { return b.elapsedTime = std::move(v), *this; }
  R& slop(OptText v) { return b.slop = std::move(v), *this; }
  R& expendedEnergy(OptText v) { return b.expendedEnergy = std::move(v), *this; }
  R& resistance(OptText v) { return b.resistance = std::move(v), *this; }
  R& heartRate(OptText v) { return b.heartRate = std::move(v), *this; }
  // Lets a chain stand wherever a reading is expected, as in Feed and the case tables. Fields the
  // chain doesn't name keep the record's defaults, so an unnamed text stays absent rather than
  // empty.
  operator StageBean() const { return b; }
};

// Gives the tests one world and the means to act as host and as user: Load starts a game, Feed
// plays the host's reading, Click plays the user, and Shown and TextAt read the screen back. Host
// calls pile up in the recorded list, so tests clear it before the action they want to check.
class MainUITest : public fe::test::GameTest {
 protected:
  // Loads S1 (or a canvas-only scene of that name) and runs its first frame.
  // Table cases reuse the world, so each starts a fresh game.
  void Load(const std::string& scene = "S1_OlympicStadium") {
    // Replaces the quit flag, platform and frame rate left by the case before. A test that needs
    // another platform must therefore set it after Load.
    tw.world.app() = fe::Application{};
    if (scene == "S1_OlympicStadium")
      ASSERT_TRUE(tw.Load(scene));
    else
      ASSERT_TRUE(tw.LoadJson(CanvasScene(scene)));
    // Stops Load here if no screen registered itself, since ui() dereferences this link without a
    // check.
    ASSERT_TRUE(MainUI::_this);
    tw.Frames(1);
    // Loading already makes the screen ask the host for the user info; emptying the list leaves a
    // test only the calls it causes itself.
    tw.host->calls.clear();
  }
  // Asks for the registered screen each time, because another Load replaces it and a kept
  // reference would point at the old one.
  MainUI& ui() { return *MainUI::_this; }

  // A live reading from the host, delivered in the next frame.
  void Feed(const StageBean& r) {
    // The reading travels as text through the receiver, the way the host's do, so parsing and
    // storing are tested along with the screen.
    tw.Send("ReceiveData", ExtString::O2j(r));
    tw.Frames(1);
  }
  // Speed and elapsed time are fixed at readable values so that only the distance decides the
  // outcome; with an unreadable time the reading would be turned down as a whole.
  void FeedDistance(OptText distance) { Feed(R().speed(5).distance(std::move(distance)).elapsedTime("10")); }

  fe::SceneObject* Obj(const std::string& path) {
    fe::SceneObject* o = tw.Find(path);
    // Reports a wrong path but still returns null, since gtest's fatal assertions can't be used in
    // a function that returns a value. Callers check the pointer before using it.
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  bool Shown(const std::string& path) {
    fe::SceneObject* o = Obj(path);
    // Counts the parents as well: a button inside a closed dialog is not shown, even if it is
    // active itself.
    return o && o->activeInHierarchy();
  }
  std::string TextAt(const std::string& path) {
    fe::SceneObject* o = Obj(path);
    auto* t = o ? o->GetComponent<fe::Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->text : "";
  }
  // A person's click: only an active, interactable button takes it.
  void Click(const std::string& path) {
    fe::SceneObject* o = Obj(path);
    auto* b = o ? o->GetComponent<fe::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    // A click on a hidden button fails the test here. Tests that must run a handler whatever the
    // button's state invoke onClick instead.
    ASSERT_TRUE(b->Click()) << path << " did not take the click";
  }
  bool Quit() { return tw.world.app().quitRequested; }

  TestWorld tw;
};

// ---- the scene as loaded ----

TEST_F(MainUITest, S1HoldsTheScreenWithItsLinksAndStartState) {
  PlayerData::stageBean->speed = 9;  // a reading left over from an earlier scene
  // Keeps hold of the old record so that a later check can tell a new record from the old one with
  // its fields cleared.
  auto before = PlayerData::stageBean;
  // Loads directly rather than through the fixture's Load, which would clear the host calls that
  // are checked below.
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  EXPECT_EQ(tw.world.activeScene().buildIndex(), 1);
  ASSERT_TRUE(MainUI::_this);
  EXPECT_EQ(ui().gameObject().path(), "CanvasMain");
  EXPECT_NE(ui().GetComponent<fe::Canvas>(), nullptr);
  EXPECT_NE(ui().GetComponent<fe::RectTransform>(), nullptr);

  // Every link points at the object named after its field.
  struct Link {
    const char* path;
    // Null when the link is unset, so the loop below can name the path instead of crashing on an
    // empty link.
    fe::Object* target;
  } links[] = {
      {"CanvasMain/TextTime", ui().TextTime.get() ? ui().TextTime->object() : nullptr},
      {"CanvasMain/TextSpeed", ui().TextSpeed.get() ? ui().TextSpeed->object() : nullptr},
      {"CanvasMain/TextSlope", ui().TextSlope.get() ? ui().TextSlope->object() : nullptr},
      {"CanvasMain/TextDistance", ui().TextDistance.get() ? ui().TextDistance->object() : nullptr},
      {"CanvasMain/buttonStart", ui().buttonStart.get() ? ui().buttonStart->object() : nullptr},
      {"CanvasMain/buttonPause", ui().buttonPause.get() ? ui().buttonPause->object() : nullptr},
      {"CanvasMain/buttonBack", ui().buttonBack.get() ? ui().buttonBack->object() : nullptr},
      {"CanvasMain/buttonTest", ui().buttonTest.get() ? ui().buttonTest->object() : nullptr},
      {"CanvasMain/dialogExit", ui().dialogExit.get()},
      {"CanvasMain/dialogExit/buttonExit", ui().buttonExit.get() ? ui().buttonExit->object() : nullptr},
      {"CanvasMain/dialogExit/buttonClose", ui().buttonClose.get() ? ui().buttonClose->object() : nullptr},
      {"CanvasMain/dialogExitRank", ui().dialogExitRank.get()},
      {"CanvasMain/dialogExitRank/buttonExitRank", ui().buttonExitRank.get() ? ui().buttonExitRank->object() : nullptr},
      {"CanvasMain/speedSetting", ui().speedSetting.get()},
      {"CanvasMain/poDuSetting", ui().poDuSetting.get()},
      {"CanvasMain/resistanceSetting", ui().resistanceSetting.get()},
      {"CanvasMain/countdown", ui().countdown.get()},
  };
  for (auto& l : links) {
    // Checked before the comparison: if link and object were both absent, two nulls would compare
    // equal and the test would pass.
    ASSERT_NE(l.target, nullptr) << l.path;
    EXPECT_EQ(l.target, tw.Find(l.path)) << l.path;
  }
  for (const char* panel : {"speedSetting", "poDuSetting", "resistanceSetting"}) {
    const std::string root = std::string("CanvasMain/") + panel;
    EXPECT_NE(Obj(root + "/Add")->GetComponent<fe::Button>(), nullptr) << root;
    EXPECT_NE(Obj(root + "/Cut")->GetComponent<fe::Button>(), nullptr) << root;
    EXPECT_NE(Obj(root + "/BG/TextValue")->GetComponent<fe::Text>(), nullptr) << root;
  }
  EXPECT_NE(Obj("CanvasMain/countdown/textNum")->GetComponent<fe::Text>(), nullptr);
  EXPECT_NE(Obj("CanvasMain/countdown/textContent")->GetComponent<fe::Text>(), nullptr);
  ASSERT_NE(fe::Camera::main(), nullptr);
  EXPECT_NE(fe::Camera::main()->GetComponent<fe::AudioSource>(), nullptr);

  // The first-frame step already ran as part of the load.
  EXPECT_EQ(tw.host->calls, Calls{"requestUserInfo"});
  EXPECT_NE(PlayerData::stageBean, before);
  EXPECT_EQ(PlayerData::stageBean->speed, 0.f);
  EXPECT_FALSE(PlayerData::stageBean->distance.has_value());
  EXPECT_EQ(tw.world.app().targetFrameRate, -1);
  // The panel's parts are not linked in the scene one by one: the screen finds them by name under
  // the panel's root, as the next check shows for the value text.
  EXPECT_EQ(ui().SpeedSettingPanel.go.get(), ui().speedSetting.get());
  EXPECT_EQ(ui().SpeedSettingPanel.textValue.get(),
            Obj("CanvasMain/speedSetting/BG/TextValue")->GetComponent<fe::Text>());
  EXPECT_FALSE(tw.Logged("MainUI CanvasMain: ")) << "the scene's panels are complete";

  // One more frame gives the rules that run every frame their turn before visibility is read.
  tw.Frames(1);
  struct Vis {
    const char* path;
    bool shown;
  } vis[] = {
      {"CanvasMain/speedSetting", true}, {"CanvasMain/poDuSetting", true}, {"CanvasMain/resistanceSetting", false},
      {"CanvasMain/countdown", false},   {"CanvasMain/dialogExit", false}, {"CanvasMain/dialogExitRank", false},
      {"CanvasMain/buttonBack", true},   {"CanvasMain/buttonStart", true}, {"CanvasMain/buttonPause", false},
      {"CanvasMain/buttonTest", false},  {"CanvasMain/TextTime", true},
  };
  for (auto& v : vis) EXPECT_EQ(Shown(v.path), v.shown) << v.path << " (the 测试 button is a test control)";
}

TEST_F(MainUITest, BackButtonStaysAsTheSceneSetItOutsideTheCourseMode) {
  // Set before the load so that the very first frame already runs in this mode.
  PlayerData::gameMode = PlayerData::GameMode::InfiniteLoopMode;
  Load("S10_Test");
  EXPECT_FALSE(Shown("CanvasMain/buttonBack"));
}

TEST_F(MainUITest, ANewSceneReplacesTheRegisteredScreen) {
  Load();
  // A weak link: it turns false once the old scene's screen is destroyed, which a plain pointer
  // could not show.
  fe::Ref<MainUI> first = MainUI::_this;
  Load("S1_Again");
  EXPECT_FALSE(first);
  ASSERT_TRUE(MainUI::_this);
  EXPECT_EQ(MainUI::_this->gameObject().scene(), &tw.world.activeScene());
}

TEST_F(MainUITest, APanelWithoutItsChildrenIsLoggedAndTheRestStillWorks) {
  // The speed panel has only its Add button, and the links to the other two panels are left out.
  // That covers both kinds of gap: a root without its children, and no root at all.
  ASSERT_TRUE(tw.LoadJson(R"({"name":"Broken","objects":[
    {"name":"CanvasMain","components":[{"type":"Canvas"},
      {"type":"MainUI","speedSetting":"CanvasMain/speed","buttonStart":"CanvasMain/start"}],
     "children":[
      {"name":"speed","children":[{"name":"Add","components":[{"type":"Button"}]}]},
      {"name":"start","components":[{"type":"Button"}]}]}]})"));
  tw.Frames(1);
  EXPECT_TRUE(tw.Logged("MainUI CanvasMain: setting panel CanvasMain/speed has no Cut"));
  EXPECT_TRUE(tw.Logged("CanvasMain/speed has no BG/TextValue"));
  EXPECT_TRUE(tw.Logged("MainUI CanvasMain: a setting panel has no root object"));
  // This scene has no receiver, so the reading is handed to the screen directly. It must be
  // accepted even though none of the labels exist.
  ASSERT_TRUE(MainUI::_this->SetData(std::make_shared<StageBean>(R().speed(3).elapsedTime("5"))));
  tw.host->calls.clear();
  Click("CanvasMain/speed/Add");
  Click("CanvasMain/start");
  // The new speed is 1 and not 4: the step is added to the stored reading, which SetData does not
  // fill, and not to the 3 the screen holds.
  EXPECT_EQ(tw.host->calls, (Calls{"setSpeed 1", "startMachine", "requestBluetoothInfo"}));
}

// ---- what a reading shows ----

TEST_F(MainUITest, ElapsedTimeShowsAsHoursMinutesSeconds) {
  Load();
  // Hours take at least two digits and never wrap into days: 3725 = 1 x 3600 + 2 x 60 + 5, and
  // 360000 s is 100 hours. Outer spaces and a plus sign are accepted. Below zero each part carries
  // its own sign, so -65 splits into 0 hours, -1 minute and -5 seconds. The last and the longest
  // rows are the ends of the 32-bit range.
  struct Case {
    const char* elapsed;
    const char* shown;
  } cases[] = {
      {"0", "00:00:00"},
      {"59", "00:00:59"},
      {"60", "00:01:00"},
      {"3600", "01:00:00"},
      {"3725", "01:02:05"},
      {"360000", "100:00:00"},
      {" 61 ", "00:01:01"},
      {"+7", "00:00:07"},
      {"2147483647", "596523:14:07"},
      {"-65", "00:-01:-05"},
      {"-2147483648", "-596523:-14:-08"},
  };
  for (auto& c : cases) {
    Feed(R().elapsedTime(c.elapsed));
    EXPECT_EQ(TextAt("CanvasMain/TextTime"), c.shown) << c.elapsed;
  }
}

TEST_F(MainUITest, AReadingFillsEveryLabelAndPanelValue) {
  Load();
  Feed(R().speed(6.5f).distance("1234").elapsedTime("43").slop("3").expendedEnergy("12.5").resistance("30"));
  EXPECT_EQ(TextAt("CanvasMain/TextSpeed"), "速度：6.5km/h");
  // In spite of its name this label shows the energy burnt, in 卡. The slope itself appears only as
  // the value of the poDuSetting panel, below.
  EXPECT_EQ(TextAt("CanvasMain/TextSlope"), "燃脂：12.5卡");
  EXPECT_EQ(TextAt("CanvasMain/TextDistance"), "路程：1234m");
  EXPECT_EQ(TextAt("CanvasMain/speedSetting/BG/TextValue"), "6.5");
  EXPECT_EQ(TextAt("CanvasMain/poDuSetting/BG/TextValue"), "3");
  EXPECT_EQ(TextAt("CanvasMain/resistanceSetting/BG/TextValue"), "30");

  struct Case {
    // Speeds show with exactly one decimal: 7 gains a zero and 12.34 is cut to 12.3. Label and
    // panel must agree.
    float speed;
    const char* line;
    const char* value;
  } speeds[] = {{0, "速度：0.0km/h", "0.0"}, {7, "速度：7.0km/h", "7.0"}, {12.34f, "速度：12.3km/h", "12.3"}};
  for (auto& c : speeds) {
    Feed(R().speed(c.speed).elapsedTime("1"));
    EXPECT_EQ(TextAt("CanvasMain/TextSpeed"), c.line) << c.speed;
    EXPECT_EQ(TextAt("CanvasMain/speedSetting/BG/TextValue"), c.value) << c.speed;
  }
}

// Beside the design's labels: the heart rate the host sends.
TEST_F(MainUITest, TheHeartRateShowsWhenTheReadingCarriesOne) {
  Load();
  EXPECT_EQ(TextAt("CanvasMain/TextHeartRate"), "心率：--");
  Feed(R().elapsedTime("3").heartRate("128"));
  EXPECT_EQ(TextAt("CanvasMain/TextHeartRate"), "心率：128次/分");
  // A reading replaces the one before as a whole; the 128 must not linger when the next one brings
  // no heart rate.
  Feed(R().elapsedTime("4"));
  EXPECT_EQ(TextAt("CanvasMain/TextHeartRate"), "心率：--") << "a reading without one";
}

TEST_F(MainUITest, AbsentTextsShowAsEmpty) {
  Load();
  // Fills every text first. Without this, the empty values below could just be the state after
  // loading.
  Feed(R().speed(1).distance("5").elapsedTime("1").slop("2").expendedEnergy("3").resistance("4"));
  Feed(R().elapsedTime("2"));
  EXPECT_EQ(TextAt("CanvasMain/TextSlope"), "燃脂：卡");
  EXPECT_EQ(TextAt("CanvasMain/TextDistance"), "路程：m");
  EXPECT_EQ(TextAt("CanvasMain/poDuSetting/BG/TextValue"), "");
  EXPECT_EQ(TextAt("CanvasMain/resistanceSetting/BG/TextValue"), "");
}

TEST_F(MainUITest, AnUnreadableElapsedTimeKeepsTheRecordButChangesNoLabel) {
  Load();
  Feed(R().speed(4).distance("100").elapsedTime("30"));
  const char* paths[] = {"CanvasMain/TextTime", "CanvasMain/TextSpeed", "CanvasMain/TextSlope",
                         "CanvasMain/TextDistance", "CanvasMain/speedSetting/BG/TextValue"};
  std::vector<std::string> before;
  for (auto* p : paths) before.push_back(TextAt(p));
  // Absent, empty, not a number, not whole, and one past the largest 32-bit value, 2147483647.
  for (OptText bad : {OptText{}, OptText{""}, OptText{"abc"}, OptText{"1.5"}, OptText{"2147483648"}}) {
    // Differs from the shown reading in speed and distance too, so a label changed before the time
    // is checked would be noticed.
    auto rec = std::make_shared<StageBean>(R().speed(9).distance("999").elapsedTime(bad));
    EXPECT_FALSE(ui().SetData(rec)) << TextOf(bad);
    // The screen holds the very record it was given, although it refused to show it; the 500 m
    // rules read the distance from there.
    EXPECT_EQ(ui().heldReading(), rec);
    for (size_t i = 0; i < std::size(paths); ++i) EXPECT_EQ(TextAt(paths[i]), before[i]) << paths[i];
  }
}

// ---- which panels show for the machine ----

TEST_F(MainUITest, PanelsFollowTheMachineType) {
  struct Case {
    OptText type;
    PlayerData::GameMode mode;
    bool speed, slope, resistance;
  } cases[] = {
      {"1", PlayerData::GameMode::OldLoopMode, true, true, false},
      {"2", PlayerData::GameMode::OldLoopMode, false, false, true},
      // Other types and the endless mode leave the panels as they were: here
      // the state a type "2" call left.
      {"3", PlayerData::GameMode::OldLoopMode, false, false, true},
      {"", PlayerData::GameMode::OldLoopMode, false, false, true},
      {OptText{}, PlayerData::GameMode::OldLoopMode, false, false, true},
      {"1", PlayerData::GameMode::InfiniteLoopMode, false, false, true},
  };
  Load();
  for (auto& c : cases) {
    // Puts the panels into the state of type "2" before every case. A case that changes nothing
    // then has a known result: only the resistance panel shows.
    PlayerData::gameMode = PlayerData::GameMode::OldLoopMode;
    PlayerData::userData->machineTypeIndex = "2";
    ui().ShowUIByMachine();
    PlayerData::gameMode = c.mode;
    PlayerData::userData->machineTypeIndex = c.type;
    // The second call is the one under test, now with the case's own mode and type.
    ui().ShowUIByMachine();
    const std::string what = TextOf(c.type) + (c.mode == PlayerData::GameMode::OldLoopMode ? " course" : " endless");
    EXPECT_EQ(Shown("CanvasMain/speedSetting"), c.speed) << what;
    EXPECT_EQ(Shown("CanvasMain/poDuSetting"), c.slope) << what;
    EXPECT_EQ(Shown("CanvasMain/resistanceSetting"), c.resistance) << what;
  }
}

// ---- start and pause, every frame ----

enum class Step { Start, Pause, Reading };

// Runs the steps, then enough frames to pass a tenth frame, and reports
// whether start and pause were shown on a tenth frame and on the others.
struct Seen {
  // Each flag gathers several frames and is true if the button showed on at least one of them. A
  // flicker on tenth frames alone thus differs from a steady button.
  bool startOnTenth, pauseOnTenth, startOther, pauseOther;
  // Compares all four flags at once, so a case passes only if both kinds of frame are right.
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Start and pause are never offered together. A running workout offers pause only while the belt
// moves; at speed 0 it offers start. On a resistance machine neither shows in an ordinary scene,
// and in the free scene start shows even while running. An unknown machine type behaves like the
// speed machine.
TEST_F(MainUITest, StartAndPauseFollowTheWorkoutState) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    float speed;  // of every reading
    const char* machine;
    const char* scene;
    Seen seen;
  } cases[] = {
      {"not started", {}, 5, "1", "S1_Test", {true, false, true, false}},
      {"start pressed, waiting", {Step::Start}, 5, "1", "S1_Test", {true, false, true, false}},
      {"running", {Step::Start, Step::Reading}, 5, "1", "S1_Test", {false, true, false, true}},
      {"paused", {Step::Start, Step::Reading, Step::Pause}, 5, "1", "S1_Test", {true, false, true, false}},
      {"paused before a reading", {Step::Start, Step::Pause}, 5, "1", "S1_Test", {true, false, true, false}},
      {"running at speed 0", {Step::Start, Step::Reading}, 0, "1", "S1_Test", {true, false, true, false}},
      {"not started, reading at speed 0", {Step::Reading}, 0, "1", "S1_Test", {true, false, true, false}},
      {"resistance machine, running", {Step::Start, Step::Reading}, 5, "2", "S1_Test", {false, false, false, false}},
      {"resistance machine, not started", {}, 5, "2", "S1_Test", {false, false, false, false}},
      {"resistance machine, free scene, running",
       {Step::Start, Step::Reading},
       5,
       "2",
       "S3_FreeRun",
       {true, false, true, false}},
      {"resistance machine, free scene, idle", {}, 0, "2", "S3_FreeRun", {true, false, true, false}},
      {"speed machine, free scene, running",
       {Step::Start, Step::Reading},
       5,
       "1",
       "S3_FreeRun",
       {false, true, false, true}},
      {"unknown machine type, running", {Step::Start, Step::Reading}, 5, "3", "S1_Test", {false, true, false, true}},
  };
  for (auto& c : cases) {
    // Must come before the machine type is set, as it would wipe it, and before the load, whose
    // first frame already reads that type.
    ResetGameState();
    PlayerData::userData->machineTypeIndex = c.machine;
    Load(c.scene);
    for (Step s : c.steps) {
      // Invokes the handler itself, because several cases hide the button and Click would then be
      // refused.
      if (s == Step::Start) ui().buttonStart->onClick.Invoke();
      if (s == Step::Pause) ui().buttonPause->onClick.Invoke();
      if (s == Step::Reading) Feed(R().speed(c.speed).distance("100").elapsedTime("20"));
    }
    Seen seen{false, false, false, false};
    // Twenty frames in a row always hold two tenth frames and eighteen others, wherever the count
    // stands after the steps.
    for (int i = 0; i < 20; ++i) {
      tw.Frames(1);
      const bool tenth = tw.world.time().frameCount % 10 == 0;
      (tenth ? seen.startOnTenth : seen.startOther) |= Shown("CanvasMain/buttonStart");
      (tenth ? seen.pauseOnTenth : seen.pauseOther) |= Shown("CanvasMain/buttonPause");
    }
    EXPECT_EQ(seen, c.seen) << c.what << ": start on tenth " << seen.startOnTenth << ", pause on tenth "
                            << seen.pauseOnTenth << ", start otherwise " << seen.startOther << ", pause otherwise "
                            << seen.pauseOther;
  }
}

// A machine stopped at its own panel (readings at speed 0) offers start on
// every frame, steadily, until a reading moves the belt again.
TEST_F(MainUITest, AtSpeedZeroStartShowsOnEveryFrameUntilTheBeltMovesAgain) {
  Load();
  Click("CanvasMain/buttonStart");
  Feed(R().speed(0).distance("10").elapsedTime("3"));
  // Thirty frames take in three tenth frames, so a rule that acts only on those would be caught
  // switching the buttons.
  for (int i = 0; i < 30; ++i) {
    tw.Frames(1);
    EXPECT_TRUE(Shown("CanvasMain/buttonStart")) << "frame " << tw.world.time().frameCount;
    EXPECT_FALSE(Shown("CanvasMain/buttonPause")) << "frame " << tw.world.time().frameCount;
  }
  // The belt moves again without a second press of start: the workout was still running, and only
  // the speed had hidden pause.
  Feed(R().speed(6).distance("12").elapsedTime("4"));
  tw.Frames(1);
  EXPECT_FALSE(Shown("CanvasMain/buttonStart"));
  EXPECT_TRUE(Shown("CanvasMain/buttonPause"));
}

TEST_F(MainUITest, OutsideTheCourseModeTheButtonsStayAsTheyAre) {
  PlayerData::gameMode = PlayerData::GameMode::InfiniteLoopMode;
  Load("S10_Test");
  // Sets the opposite of what the course mode would show at speed 0, so that any frame on which
  // its rules ran would be noticed.
  ui().buttonStart->gameObject().SetActive(false);
  ui().buttonPause->gameObject().SetActive(true);
  ui().buttonStart->onClick.Invoke();
  Feed(R().speed(0).distance("10").elapsedTime("3"));
  tw.Frames(20);
  EXPECT_FALSE(Shown("CanvasMain/buttonStart"));
  EXPECT_TRUE(Shown("CanvasMain/buttonPause"));
}

// ---- the device's back key ----

TEST_F(MainUITest, AndroidBackKeyOpensTheExitDialogOnlyForShortWorkouts) {
  // The limit is exact: 499 opens the dialog and 500 does not. A distance that is absent or can't
  // be read as a whole number, such as "12m", counts as short. On the desktop the key does nothing
  // here.
  struct Case {
    const char* what;
    bool reading;
    OptText distance;
    fe::Platform platform;
    bool dialog;
  } cases[] = {
      {"no reading", false, {}, fe::Platform::Android, true},
      {"499 m", true, "499", fe::Platform::Android, true},
      {"500 m", true, "500", fe::Platform::Android, false},
      {"negative", true, "-20", fe::Platform::Android, true},
      {"unreadable distance", true, "12m", fe::Platform::Android, true},
      {"absent distance", true, {}, fe::Platform::Android, true},
      {"desktop", true, "10", fe::Platform::Desktop, false},
  };
  for (auto& c : cases) {
    ResetGameState();
    Load();
    // Only now, because Load has just replaced the application and its platform.
    tw.world.app().platform = c.platform;
    if (c.reading) FeedDistance(c.distance);
    tw.world.input().PressKey("Escape");
    tw.Frames(1);
    EXPECT_EQ(Shown("CanvasMain/dialogExit"), c.dialog) << c.what;
    // From 500 m the key neither opens the dialog nor checks out, unlike the back button on the
    // screen.
    EXPECT_TRUE(tw.host->calls.empty()) << c.what;
    EXPECT_FALSE(Quit()) << c.what;
  }
}

// ---- the step buttons ----

TEST_F(MainUITest, StepButtonsSendTheHeldValuePlusOrMinusOneStep) {
  // Speed and slope move by 1, resistance by 10. Before any reading the speed counts as 0, but a
  // slope or resistance that is absent or not a whole number sends nothing. No limit is applied:
  // values go below zero, and 2147483647 + 10 is sent as 2147483657 without wrapping round.
  struct Case {
    const char* what;
    bool reading;
    StageBean r;
    const char* panel;
    Calls upDown;  // host calls of one Add click, then one Cut click
  } cases[] = {
      {"speed before any reading", false, {}, "speedSetting", {"setSpeed 1", "setSpeed -1"}},
      {"speed 6.5", true, R().speed(6.5f), "speedSetting", {"setSpeed 7.5", "setSpeed 5.5"}},
      {"speed 0.5", true, R().speed(0.5f), "speedSetting", {"setSpeed 1.5", "setSpeed -0.5"}},
      {"speed 7", true, R().speed(7), "speedSetting", {"setSpeed 8", "setSpeed 6"}},
      {"speed 0.1", true, R().speed(0.1f), "speedSetting", {"setSpeed 1.1", "setSpeed -0.9"}},
      {"slope before any reading", false, {}, "poDuSetting", {}},
      {"slope 3", true, R().slop("3"), "poDuSetting", {"setSlope 4", "setSlope 2"}},
      {"slope ' -1 '", true, R().slop(" -1 "), "poDuSetting", {"setSlope 0", "setSlope -2"}},
      {"slope unreadable", true, R().slop("2.5"), "poDuSetting", {}},
      {"resistance before any reading", false, {}, "resistanceSetting", {}},
      {"resistance 30", true, R().resistance("30"), "resistanceSetting", {"setResistance 40", "setResistance 20"}},
      {"resistance 0", true, R().resistance("0"), "resistanceSetting", {"setResistance 10", "setResistance -10"}},
      {"resistance at the 32-bit edge",
       true,
       R().resistance("2147483647"),
       "resistanceSetting",
       {"setResistance 2147483657", "setResistance 2147483637"}},
      {"resistance empty", true, R().resistance(""), "resistanceSetting", {}},
  };
  for (auto& c : cases) {
    ResetGameState();
    // The panel under test must be visible or its buttons refuse the click, and the resistance
    // panel shows only for type "2".
    PlayerData::userData->machineTypeIndex = std::string(c.panel) == "resistanceSetting" ? "2" : "1";
    Load();
    ui().ShowUIByMachine();
    if (c.reading) {
      StageBean r = c.r;
      // The table leaves the time out; without a readable one the reading would not be stored and
      // the steps would start from the old value.
      r.elapsedTime = "1";
      Feed(r);
    }
    tw.host->calls.clear();
    const std::string root = std::string("CanvasMain/") + c.panel;
    // Taken before the clicks, to show that they only ask the host and don't change the number by
    // themselves.
    const std::string shown = TextAt(root + "/BG/TextValue");
    Click(root + "/Add");
    Click(root + "/Cut");
    EXPECT_EQ(tw.host->calls, c.upDown) << c.what;
    // The shown value waits for the host's next reading.
    EXPECT_EQ(TextAt(root + "/BG/TextValue"), shown) << c.what;
  }
}

TEST_F(MainUITest, AReadingThatCannotBeShownIsHeldButNotStored) {
  Load();
  Feed(R().speed(6.5f).distance("800").elapsedTime("40").slop("3"));
  // "later" is no number, so the reading is refused. Every other field differs from the first
  // reading, which shows below which of the two each rule uses.
  Feed(R().speed(2).distance("120").elapsedTime("later").slop("8"));
  EXPECT_EQ(TextAt("CanvasMain/TextSpeed"), "速度：6.5km/h");
  EXPECT_TRUE(tw.Logged("ReceiveMobelData ReceiveMobelData: ReceiveData: reading not applied"));
  // The step buttons compute from the stored reading...
  Click("CanvasMain/speedSetting/Add");
  Click("CanvasMain/poDuSetting/Cut");
  // 6.5 + 1 and 3 - 1 come from the first reading; the refused one would have given 3 and 7.
  EXPECT_EQ(tw.host->calls, (Calls{"setSpeed 7.5", "setSlope 2"}));
  // ...the 500 m rules from the one the screen holds.
  tw.host->calls.clear();
  // The held 120 m opens the dialog. The stored 800 m would have uploaded the score instead.
  Click("CanvasMain/buttonBack");
  EXPECT_TRUE(Shown("CanvasMain/dialogExit"));
  EXPECT_TRUE(tw.host->calls.empty());
}

// ---- start, pause, test and the exit dialog ----

TEST_F(MainUITest, ButtonsMakeTheirHostCalls) {
  Load();
  Click("CanvasMain/buttonStart");
  EXPECT_TRUE(ui().isReadyRun);
  EXPECT_TRUE(ui().running());
  EXPECT_EQ(tw.host->calls, (Calls{"startMachine", "requestBluetoothInfo"}));
  tw.host->calls.clear();
  Feed(R().speed(5).distance("10").elapsedTime("3"));
  // The buttons follow the state once a frame; this frame brings up pause, which Click needs.
  tw.Frames(1);
  Click("CanvasMain/buttonPause");
  EXPECT_FALSE(ui().running());
  EXPECT_EQ(tw.host->calls, Calls{"pauseMachine"});
  tw.host->calls.clear();
  TestUI::debugUi = true;  // the test button shows on the debug screen only
  // The flag is read during a frame, so the button takes clicks only after this one.
  tw.Frames(1);
  Click("CanvasMain/buttonTest");
  EXPECT_EQ(tw.host->calls, Calls{"testFunc CloseAndCheckout"});
  // The button only hands the order's name to the host. Nothing ends until the host sends that
  // order back.
  EXPECT_FALSE(Quit());
}

TEST_F(MainUITest, EachButtonHasExactlyOneHandler) {
  Load();
  // Pointers to the screen's links, so the loop can first check that each is set. The setting
  // panels' buttons are included because their handlers are added separately from the links.
  for (auto* b :
       {&ui().buttonBack, &ui().buttonStart, &ui().buttonPause, &ui().buttonExit, &ui().buttonClose,
        &ui().buttonExitRank, &ui().buttonTest, &ui().SpeedSettingPanel.buttonUP, &ui().SpeedSettingPanel.buttonDown,
        &ui().poDuSettingPanel.buttonUP, &ui().poDuSettingPanel.buttonDown, &ui().resistancePanel.buttonUP,
        &ui().resistancePanel.buttonDown}) {
    ASSERT_TRUE(*b);
    // With no handler a button would be dead, and with two every click would send its order to the
    // host twice.
    EXPECT_EQ((*b)->onClick.size(), 1u) << (*b)->gameObject().path();
  }
}

TEST_F(MainUITest, ExitDialogCloseHidesItAndExitQuitsAtOnceWithoutUpload) {
  Load();
  // With no reading the distance counts as short, so the dialog opens.
  Click("CanvasMain/buttonBack");
  ASSERT_TRUE(Shown("CanvasMain/dialogExit"));
  Click("CanvasMain/dialogExit/buttonClose");
  EXPECT_FALSE(Shown("CanvasMain/dialogExit"));
  EXPECT_TRUE(tw.host->calls.empty());
  EXPECT_FALSE(Quit());

  FeedDistance("320");
  Click("CanvasMain/buttonBack");
  Click("CanvasMain/dialogExit/buttonExit");
  // The dialog's exit uploads nothing and doesn't wait the second the other endings take: the
  // machine is stopped and the game quits within the click.
  EXPECT_EQ(tw.host->calls, Calls{"stopMachine"});
  EXPECT_TRUE(Quit());
}

TEST_F(MainUITest, HostFailuresChangeNothingOnTheGameSide) {
  Load();
  // Set after the load, so only the clicks below meet the failing host.
  tw.host->fail = true;
  // Drops the messages of the load, so that the last check covers these clicks alone.
  tw.logs.clear();
  Click("CanvasMain/buttonStart");
  EXPECT_TRUE(ui().running());
  Click("CanvasMain/speedSetting/Add");
  Click("CanvasMain/buttonBack");
  EXPECT_TRUE(Shown("CanvasMain/dialogExit"));
  Click("CanvasMain/dialogExit/buttonExit");
  EXPECT_TRUE(Quit());
  // The failing host still records its calls: every order was tried once, in the order of the
  // clicks, and none was repeated.
  EXPECT_EQ(tw.host->calls, (Calls{"startMachine", "requestBluetoothInfo", "setSpeed 1", "stopMachine"}));
  EXPECT_FALSE(tw.Logged("host")) << "failed host calls are not reported";
}

// ---- ends of a workout ----

// What happened by 0.9 s and by 1.1 s after an ending action.
struct Ending {
  // Made by the action itself, before any time passes.
  Calls atOnce;
  // Added once the second is up; the full list is then the calls at once followed by these.
  Calls afterASecond;
  // Whether the game has quit by 1.1 s. At 0.9 s it must not have, in any case.
  bool quits;
};

class MainUIEndingTest : public MainUITest {
 protected:
  // Runs one ending and looks three times: right after the action, at 0.9 s and at 1.1 s. An
  // action that needs a message delivered must run that frame itself, since the first look comes
  // before any time passes.
  void ExpectEnding(const std::string& what, const std::function<void()>& act, const Ending& e) {
    tw.host->calls.clear();
    act();
    EXPECT_EQ(tw.host->calls, e.atOnce) << what;
    tw.Seconds(0.9);
    EXPECT_EQ(tw.host->calls, e.atOnce) << what << ": nothing more before the second is up";
    EXPECT_FALSE(Quit()) << what;
    tw.Seconds(0.2);
    // Comparing the whole list also catches repeated calls and a stop sent before the upload.
    Calls all = e.atOnce;
    all.insert(all.end(), e.afterASecond.begin(), e.afterASecond.end());
    EXPECT_EQ(tw.host->calls, all) << what;
    EXPECT_EQ(Quit(), e.quits) << what;
  }
};

TEST_F(MainUIEndingTest, BackButtonChecksOutFromFiveHundredMetres) {
  // A short or unreadable distance opens the dialog and then nothing may follow, even after the
  // second. From 500 m the score is uploaded at once and the machine stopped a second later. "
  // 12000 " shows that outer spaces don't spoil a distance.
  struct Case {
    const char* what;
    bool reading;
    OptText distance;
    bool dialog;
    Ending e;
  } cases[] = {
      {"no reading", false, {}, true, {{}, {}, false}},
      {"499 m", true, "499", true, {{}, {}, false}},
      {"500 m", true, "500", false, {{"uploadScore"}, {"stopMachine"}, true}},
      {"12 km", true, " 12000 ", false, {{"uploadScore"}, {"stopMachine"}, true}},
      // An unreadable distance must not trap the user: the dialog opens.
      {"unreadable distance", true, "far", true, {{}, {}, false}},
      {"absent distance", true, {}, true, {{}, {}, false}},
  };
  for (auto& c : cases) {
    ResetGameState();
    Load();
    if (c.reading) FeedDistance(c.distance);
    ExpectEnding(
        c.what, [&] { Click("CanvasMain/buttonBack"); }, c.e);
    EXPECT_EQ(Shown("CanvasMain/dialogExit"), c.dialog) << c.what;
  }
}

TEST_F(MainUIEndingTest, CloseAndCheckoutUploadsOnlyFromFiveHundredMetres) {
  // Every case stops the machine and quits; the distance decides only about the upload. "5e3" is
  // not taken as 5000, so nothing is uploaded for it.
  struct Case {
    const char* what;
    bool reading;
    OptText distance;
    Ending e;
  } cases[] = {
      {"no reading", false, {}, {{}, {"stopMachine"}, true}},
      {"499 m", true, "499", {{}, {"stopMachine"}, true}},
      {"500 m", true, "500", {{"uploadScore"}, {"stopMachine"}, true}},
      // The host's order to end is never ignored; without a readable
      // distance there is just no upload.
      {"unreadable distance", true, "5e3", {{}, {"stopMachine"}, true}},
      {"absent distance", true, {}, {{}, {"stopMachine"}, true}},
  };
  for (auto& c : cases) {
    ResetGameState();
    Load();
    if (c.reading) FeedDistance(c.distance);
    ExpectEnding(
        c.what, [&] { ui().closeAndCheckout(); }, c.e);
  }
}

TEST_F(MainUIEndingTest, TheHostsOrdersEndTheWorkoutLikeCloseAndCheckout) {
  // Both orders have the same effect here: PauseMachine from the host ends the workout instead of
  // pausing it.
  for (const char* op : {"CloseAndCheckout", "PauseMachine"}) {
    for (const char* distance : {"499", "500"}) {
      ResetGameState();
      Load();
      FeedDistance(distance);
      const std::string what = std::string(op) + " at " + distance + " m";
      // One metre on either side of the limit decides whether the score goes out.
      const Calls upload = std::string(distance) == "500" ? Calls{"uploadScore"} : Calls{};
      ExpectEnding(what,
                   [&] {
                     // The orders take no argument; the text is there to show that it has no
                     // influence.
                     tw.Send(op, "{\"ignored\": true}");
                     // Delivers the message within the action, so the upload is already recorded
                     // when the first check runs.
                     tw.Frames(1);
                   },
                   {upload, {"stopMachine"}, true});
    }
  }
}

TEST_F(MainUIEndingTest, CheckoutAlwaysUploads) {
  Load();
  // Checkout itself knows no distance limit. The 500 m rule belongs to its callers, so even a
  // workout without a reading is uploaded.
  ExpectEnding("Checkout before any reading", [&] { ui().Checkout(); }, {{"uploadScore"}, {"stopMachine"}, true});
}

TEST_F(MainUIEndingTest, RankDialogExitUploadsEvenUnderFiveHundredMetres) {
  Load();
  FeedDistance("120");
  // Opened by hand, because the exit button inside it takes no click while the dialog is hidden.
  ui().dialogExitRank->SetActive(true);
  ExpectEnding("rank exit at 120 m", [&] { Click("CanvasMain/dialogExitRank/buttonExitRank"); },
               {{"uploadScore"}, {"stopMachine"}, true});
}

// Stopping the machine and quitting need no screen: a scene change within
// the second (a host's LoadSceneByIndex) must not leave the machine running.
TEST_F(MainUITest, APendingCheckoutStopsTheMachineEvenOnceItsScreenIsGone) {
  Load();
  FeedDistance("800");
  Click("CanvasMain/buttonBack");
  EXPECT_EQ(tw.host->calls, Calls{"uploadScore"});
  // Replaces the screen between the upload and the end of the second, while the stop is still
  // pending.
  ASSERT_TRUE(tw.Load("Loading"));
  // Well past the second, so a stop that depended on the old screen would be missing by now.
  tw.Seconds(2);
  EXPECT_EQ(tw.host->calls, (Calls{"uploadScore", "stopMachine"}));
  EXPECT_TRUE(Quit());
}

// However many checkouts end one workout (back taps, the host's order), its
// score goes to the host once, and the machine is stopped once.
TEST_F(MainUIEndingTest, OneWorkoutIsUploadedOnce) {
  auto hostSays = [this](const char* op) {
    // Sends the order and runs the frame that delivers it, so the next step of the case finds it
    // done.
    tw.Send(op, "");
    tw.Frames(1);
  };
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"two back taps and the host's CloseAndCheckout",
       [&] {
         Click("CanvasMain/buttonBack");
         // The button still takes clicks while the checkout is pending, so a second tap really
         // starts a second checkout.
         Click("CanvasMain/buttonBack");
         hostSays("CloseAndCheckout");
       }},
      {"the rank dialog's exit, then the host's PauseMachine",
       [&] {
         ui().dialogExitRank->SetActive(true);
         Click("CanvasMain/dialogExitRank/buttonExitRank");
         hostSays("PauseMachine");
       }},
  };
  for (const auto& c : cases) {
    // Each case is a new workout; the upload already made for the last one must not count against
    // it.
    ResetGameState();
    Load();
    FeedDistance("600");
    ExpectEnding(c.what, c.act, {{"uploadScore"}, {"stopMachine"}, true});
    EXPECT_TRUE(tw.Logged("no second upload")) << c.what;
  }
}

// ---- host-call operations ----

TEST_F(MainUITest, HostCallOperationsMakeExactlyOneCall) {
  Load();
  struct Case {
    // Takes the screen as an argument, so that the table doesn't depend on which screen is
    // registered.
    std::function<void(MainUI&)> op;
    const char* call;
  } cases[] = {
      {[](MainUI& u) { u.requestUserInfo(); }, "requestUserInfo"},
      {[](MainUI& u) { u.requestReceiveSceneInfo(); }, "requestReceiveSceneInfo"},
      {[](MainUI& u) { u.requestBluetoothInfo(); }, "requestBluetoothInfo"},
      {[](MainUI& u) { u.startMachine(); }, "startMachine"},
      {[](MainUI& u) { u.pauseMachine(); }, "pauseMachine"},
      {[](MainUI& u) { u.stopMachine(); }, "stopMachine"},
      {[](MainUI& u) { u.uploadScore(); }, "uploadScore"},
      {[](MainUI& u) { u.setSpeed("7.5"); }, "setSpeed 7.5"},
      {[](MainUI& u) { u.setSlope("-2"); }, "setSlope -2"},
      {[](MainUI& u) { u.setResistance("40"); }, "setResistance 40"},
      {[](MainUI& u) { u.setIndulgeModel("on"); }, "setIndulgeModel on"},
      {[](MainUI& u) { u.showHostMainWindow(); }, "showMainActivity blue"},
      {[](MainUI& u) { u.testFunc(); }, "testFunc CloseAndCheckout"},
  };
  for (auto& c : cases) {
    tw.host->calls.clear();
    c.op(ui());
    // Compares with a list of one, so an operation that made a second call would fail too.
    EXPECT_EQ(tw.host->calls, Calls{c.call});
  }
  // After all of them the game still runs: a bare stopMachine only tells the host and does not
  // quit.
  EXPECT_FALSE(ui().running());
  EXPECT_FALSE(Quit());
}

TEST_F(MainUITest, HostCallOperationsCanBeCalledByName) {
  Load();
  const fe::TypeInfo& type = ui().type();
  // These can be reached by their names as text; a method left out of the type's table would give
  // null here.
  for (const char* name : {"setResistance", "pauseMachine", "closeAndCheckout", "ShowUIByMachine"})
    EXPECT_NE(type.method(name), nullptr) << name;
  // The argument goes in as text and must reach the host unchanged.
  type.method("setResistance")->call(ui(), "25");
  EXPECT_EQ(tw.host->calls, Calls{"setResistance 25"});
}

// ---- leaving for the host's main window ----

TEST_F(MainUITest, BackToMainAppHoldsOnlyTheScreensHandler) {
  bool stale = false;
  // Stands for a handler left by an earlier scene. Loading the screen must replace it and not add
  // to it.
  PlayerData::backToMainApp.Add([&stale] { stale = true; });
  Load();
  auto* audio = fe::Camera::main()->GetComponent<fe::AudioSource>();
  // The music has to be playing first, or its silence at the end would prove nothing.
  ASSERT_TRUE(audio->isPlaying());
  EXPECT_EQ(PlayerData::backToMainApp.size(), 1u);
  PlayerData::backToMainApp.Invoke();
  EXPECT_FALSE(stale);
  // One frame a second while the host's own window is in front, in place of the -1 set at the
  // start.
  EXPECT_EQ(tw.world.app().targetFrameRate, 1);
  EXPECT_FALSE(audio->isPlaying());
}

TEST_F(MainUITest, BackToMainAppWithoutACameraOnlyLowersTheFrameRate) {
  Load("S1_NoCamera");
  // Confirms the canvas-only scene has no camera, so the handler below finds no sound to stop and
  // must still lower the frame rate.
  ASSERT_EQ(fe::Camera::main(), nullptr);
  PlayerData::backToMainApp.Invoke();
  EXPECT_EQ(tw.world.app().targetFrameRate, 1);
}

}  // namespace
