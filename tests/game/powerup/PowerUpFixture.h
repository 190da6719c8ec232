/*
 * Builds a scene as JSON text and loads it into a test world, so that a test can drive the
 * power-up page with host readings and clicks and then read back what it shows. PowerUpCanvas
 * writes the page's object tree together with the paths its fields link to, PowerUpScene puts the
 * objects around it, and Load hands the text to the world. Load comes before the other helpers,
 * which all work on the loaded scene.
 */
#pragma once
// A power-up screen built in code with every link its fields name, beside
// the workout screen, a route follower and a boat with its two looks.
#include <string>

#include "game/GameTest.h"
#include "game/endless/RoadPointMove.h"
#include "game/host/ExtString.h"
#include "game/host/PlayerData.h"
#include "game/powerup/ImageBootUIPage.h"
#include "support/TestWorld.h"

namespace fe::test {

// buffItems is pasted as it stands between the brackets of the page's "buffItems" array, so it has
// to be JSON elements parted by commas, without outer brackets. The empty default gives an empty
// array.
inline std::string PowerUpCanvas(const std::string& buffItems = "") {
  std::string buttons, buttonLinks, icons, iconLinks;
  // Objects and links are written in the same pass, so entry i of the page's "buttons" is Button
  // i. The comma goes before each entry but the first, which keeps the array valid JSON.
  for (int i = 0; i < 12; ++i) {
    const std::string n = "Button" + std::to_string(i);
    buttons +=
        (i ? "," : "") + std::string(R"({"name":")") + n + R"(","active":false,"components":[{"type":"Button"}]})";
    buttonLinks += (i ? "," : "") + std::string("\"CanvasPowerUp/Buttons/") + n + "\"";
  }
  for (int i = 0; i < 8; ++i) {
    const std::string n = "Buff" + std::to_string(i);
    icons += (i ? "," : "") + std::string(R"({"name":")") + n + R"(","active":false})";
    iconLinks += (i ? "," : "") + std::string("\"CanvasPowerUp/Buffs/") + n + "\"";
  }
  auto text = [](const std::string& n) { return R"({"name":")" + n + R"(","components":[{"type":"Text"}]})"; };
  auto button = [](const std::string& n) { return R"({"name":")" + n + R"(","components":[{"type":"Button"}]})"; };
  // Each path written from here on has to match a name and parent in the tree returned below. The
  // exception is "Boat", which is an object of PowerUpScene, so the canvas text alone does not
  // contain it.
  std::string fields = R"("buttons":[)" + buttonLinks + R"(],"buffs":[)" + iconLinks + R"(],"buffItems":[)" +
                       buffItems + R"(],"roadPointMove":"Boat")";
  // Field and object share one name, so a single string gives both key and path: "buffPlan" adds
  // ,"buffPlan":"CanvasPowerUp/buffPlan". The two loops after this one do the same for objects one
  // level deeper.
  for (const char* f : {"buttonCLMS", "cLMSOpen", "cLMSClose", "text1_踏频", "text2_阻力", "text3_路程", "topTitle",
                        "BG_MB", "topTitleOpen", "topTitleClose", "btZLAdd阻力", "btZLSub阻力", "szk上展开图标TopTitle",
                        "xzk下边框底图", "buffPlan"})
    fields += std::string(",\"") + f + "\":\"CanvasPowerUp/" + f + "\"";
  for (const char* f : {"titleText1_路程", "titleText2_步数", "titleText3_速度", "titleText4_时间", "titleText5_里程",
                        "titleText6_心率", "titleText7_燃脂"})
    fields += std::string(",\"") + f + "\":\"CanvasPowerUp/topTitle/" + f + "\"";
  for (const char* f : {"textBuffTime", "textBuffName", "textBuffInfo"})
    fields += std::string(",\"") + f + "\":\"CanvasPowerUp/buffPlan/" + f + "\"";
  return R"({"name":"CanvasPowerUp","components":[{"type":"ImageBootUIPage",)" + fields + R"(}],"children":[
    {"name":"Buttons","children":[)" +
         buttons + R"(]},
    {"name":"Buffs","children":[)" +
         icons + R"(]},
    )" + button("buttonCLMS") +
         R"(,{"name":"cLMSOpen"},{"name":"cLMSClose","active":false},
    )" + text("text1_踏频") +
         "," + text("text2_阻力") + "," + text("text3_路程") + R"(,
    {"name":"topTitle","children":[)" +
         text("titleText1_路程") + "," + text("titleText2_步数") + "," + text("titleText3_速度") + "," +
         text("titleText4_时间") + "," + text("titleText5_里程") + "," + text("titleText6_心率") + "," +
         text("titleText7_燃脂") +
         R"(]},
    {"name":"BG_MB","active":false},)" +
         button("topTitleOpen") + "," + button("topTitleClose") + "," + button("btZLAdd阻力") + "," +
         button("btZLSub阻力") + R"(,
    {"name":"szk上展开图标TopTitle","active":false},{"name":"xzk下边框底图","active":false},
    {"name":"buffPlan","active":false,"children":[)" +
         text("textBuffTime") + "," + text("textBuffName") + "," + text("textBuffInfo") + "]}]}";
}

// extra follows the canvas object directly, so text that adds objects has to begin with a comma,
// as in ,{"name":"X"}. The canvas is built here without buff items.
inline std::string PowerUpScene(const std::string& name = "S7_Screen", const std::string& extra = "") {
  return R"({"name":")" + name + R"(","objects":[{"prefab":"WorkoutCanvas","name":"CanvasMain"},
    {"name":"ReceiveMobelData","components":[{"type":"ReceiveMobelData","mainUI":"CanvasMain#MainUI",
                                              "characterControl":"DollyCart1"}]},
    {"name":"DollyCart1","components":[{"type":"CharacterControl","roadPointMove":"Boat#RoadPointMove","cameraGo":"Rig"}]},
    {"name":"Rig"},
    {"name":"Main Camera","tag":"MainCamera","position":[0,0,-11],"components":[{"type":"Camera"},{"type":"AudioSource"}]},
    {"name":"Boat","components":[{"type":"RoadPointMove"}]},
    {"name":"PlayerBoat","components":[{"type":"BoatMoveState","boat停止":"PlayerBoat/boat停止","boat运动":"PlayerBoat/boat运动"}],
     "children":[{"name":"boat停止","active":false},{"name":"boat运动"}]},)" +
         PowerUpCanvas() + extra + "]}";
}

class PowerUpTest : public GameTest {
 protected:
  void Load(const std::string& scene = PowerUpScene()) {
    // Set before the load, so that the mode is already in place for whatever reads it while the
    // scene starts.
    PlayerData::gameMode = PlayerData::GameMode::InfiniteLoopMode;
    ASSERT_TRUE(tw.LoadJson(scene));
    tw.Frames(1);
    // Drops the calls made during loading; a test then finds only those its own steps caused.
    tw.host->calls.clear();
  }
  ImageBootUIPage& page() { return *ImageBootUIPage::current(); }
  RoadPointMove& boat() { return *RoadPointMove::instance; }
  // A live reading from the host, delivered in the next frame.
  void Feed(const StageBean& r) {
    tw.Send("ReceiveData", ExtString::O2j(r));
    tw.Frames(1);
  }
  void FeedResistance(OptText r) {
    StageBean b;
    // The time is the same in every call, so two readings from this helper differ only in their
    // resistance.
    b.elapsedTime = "1";
    b.resistance = std::move(r);
    Feed(b);
  }
  void FeedSteps(const std::string& s) {
    StageBean b;
    b.elapsedTime = "1";
    b.stepCount = s;
    Feed(b);
  }
  // A missing object or component gives "<missing path>", so a failed comparison prints the path.
  // This method's name hides the component type inside the class, hence the fe:: in front of it.
  std::string Text(const std::string& path) {
    SceneObject* o = tw.Find(path);
    return o && o->GetComponent<fe::Text>() ? o->GetComponent<fe::Text>()->text : "<missing " + path + ">";
  }
  // False for an object under an inactive parent, and also for a path that finds nothing, so a
  // check that something is hidden depends on the path being right.
  bool Shown(const std::string& path) {
    SceneObject* o = tw.Find(path);
    return o && o->activeInHierarchy();
  }
  void Click(const std::string& path) { ASSERT_TRUE(tw.Find(path)->GetComponent<fe::Button>()->Click()) << path; }
  TestWorld tw;
};

}  // namespace fe::test
