// Pickups on the boat course: the boat takes them at 0.25 units and they
// start the power-up screen's own power-ups; a raised shield absorbs a
// hostile one; nothing is placed again.
#include <gtest/gtest.h>

#include "PowerUpFixture.h"
#include "game/powerup/BuffRotate.h"

namespace fe::test {
namespace {

// A pickup 0.2 units ahead of the boat, on a boat course ("S8_" in the name).
std::string BoatWithPickup(int kind) {
  return PowerUpScene("S8_Pickups", R"(,{"name":"Spot","position":[0,0,0.2],"children":[
    {"name":"Gem","components":[{"type":"BuffRotate","buttonIndex":)" +
                                        std::to_string(kind) + "}]}]}");
}

class BoatPickups : public PowerUpTest {
 protected:
  void LoadWith(int kind, bool shield) {
    Load(BoatWithPickup(kind));
    boat().SetMoveSpeed(0);
    if (shield) page().SkillInvincible();
    FeedResistance("30");
    tw.host->calls.clear();
    tw.Frames(2);
  }
  SceneObject* Spot() { return tw.Find("Spot"); }
};

TEST_F(BoatPickups, TheBoatTakesAPickupAndStartsTheScreensPowerUp) {
  struct Case {
    int kind;
    int icon;  // the status icon its power-up shows
  };
  for (const Case c : {Case{2, ImageBootUIPage::kBoosterIcon}, Case{3, ImageBootUIPage::kInkIcon},
                       Case{4, ImageBootUIPage::kShieldIcon}}) {
    LoadWith(c.kind, false);
    EXPECT_EQ(Spot()->childCount(), 0u) << c.kind << ": taken";
    EXPECT_TRUE(page().iconShown(c.icon)) << c.kind;
  }
}

TEST_F(BoatPickups, AShieldAbsorbsAHostileOneAndStays) {
  LoadWith(3, true);  // the ink, hostile
  EXPECT_EQ(Spot()->childCount(), 0u);
  EXPECT_FALSE(page().isInvincible) << "used up";
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kInkIcon)) << "the ink never started";
  EXPECT_TRUE(tw.host->calls.empty()) << "no +20";
}

TEST_F(BoatPickups, AFriendlyOneLeavesTheShieldUp) {
  LoadWith(0, true);  // the speed power-up
  EXPECT_TRUE(page().isInvincible);
  EXPECT_FLOAT_EQ(boat().multiple(), 1.6f);
}

TEST_F(BoatPickups, NothingIsPlacedAgain) {
  LoadWith(1, false);

  tw.Seconds(31);
  EXPECT_EQ(Spot()->childCount(), 0u);
}

}  // namespace
}  // namespace fe::test
