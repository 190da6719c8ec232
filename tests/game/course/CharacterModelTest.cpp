// Generated character models and the driver that moves them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/CharacterAnimDriver.h"
#include "game/course/CharacterModel.h"
#include "support/TestWorld.h"

namespace {

// Loads one generated character, steps it frame by frame, and checks the driver's reported pose
// and cycle count against where the joints end up in the world. Speed and Win go in through the
// Animator and are judged after the frames stepped next. Tests that use the model, anim or driver
// pointers must call Load first, as they are null until then; the test of the role loads its own
// scene and leaves them null.
class CharacterModelTest : public ::testing::Test {
 protected:
  // The style is spliced into the JSON as it is, so it must be a plain word without quotes or
  // backslashes.
  fe::SceneObject* Load(const char* style) {
    tw.LoadJson(
        std::string(
            R"({"name":"T","objects":[{"prefab":"Character","name":"M","overrides":{".#CharacterModel":{"style":")") +
        style + R"("}}}]})");
    tw.Frames(1);
    model = tw.Find("M");
    anim = model->GetComponent<fe::Animator>();
    driver = model->GetComponent<CharacterAnimDriver>();
    return model;
  }
  // Cycles completed in `seconds` at a given "Speed".
  float CyclesAt(float speedParam, double seconds) {
    anim->SetFloat("Speed", speedParam);
    // The count runs on from earlier frames, so only the difference belongs to this call. The
    // speed stays set afterwards.
    const float before = driver->cycles();
    tw.Seconds(seconds);
    return driver->cycles() - before;
  }

  // googletest makes a new fixture for each test, so no scene, pose or cycle count carries over
  // from one to the next.
  fe::test::TestWorld tw;
  fe::SceneObject* model = nullptr;
  fe::Animator* anim = nullptr;
  CharacterAnimDriver* driver = nullptr;
};

TEST_F(CharacterModelTest, RunnerIsAPersonWithNamedJointsAndFootColliders) {
  Load("runner");
  for (const char* path : {"Body/Torso/Head", "Body/Torso/ShoulderL/ElbowL/HandL", "Body/Torso/ShoulderR/ElbowR/HandR",
                           "Body/HipL/KneeL/ShinL", "Body/HipR/KneeR/ShinR"})
    EXPECT_NE(model->Find(path), nullptr) << path;
  for (const char* foot : {"Body/HipL/KneeL/CubeFootL", "Body/HipR/KneeR/CubeFootR"}) {
    fe::SceneObject* f = model->Find(foot);
    ASSERT_NE(f, nullptr) << foot;
    auto* c = f->GetComponent<fe::BoxCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTrigger) << "ground trigger volumes see the feet";
    EXPECT_EQ(f->layer(), fe::kIgnoreRaycastLayer) << "ground snapping must not stand on the feet";
    // The allowed heights run from 0.005 to 0.065.
    EXPECT_NEAR(f->transform().position().y, 0.035f, 0.03f) << "feet on the ground when standing";
  }
  const float headTop = model->Find("Body/Torso/Head")->transform().position().y;
  EXPECT_GT(headTop, 1.55f);
  EXPECT_LT(headTop, 1.85f) << "a person's height";
  EXPECT_EQ(model->Find("Bike"), nullptr);
}

TEST_F(CharacterModelTest, StandsStillAtZeroSpeed) {
  Load("runner");
  const glm::vec3 knee = model->Find("Body/HipL/KneeL")->transform().position();
  anim->SetFloat("Speed", 0);
  tw.Seconds(1);
  const auto& p = driver->pose();
  // Exact zeros are wanted, not merely small angles; only the world position further down gets a
  // tolerance for rounding.
  EXPECT_EQ(p.hipL, 0.f);
  EXPECT_EQ(p.hipR, 0.f);
  EXPECT_EQ(p.shoulderL, 0.f);
  EXPECT_EQ(driver->cycles(), 0.f);
  const glm::vec3 after = model->Find("Body/HipL/KneeL")->transform().position();
  EXPECT_LT(glm::length(after - knee), 1e-5f);
}

TEST_F(CharacterModelTest, LegsAndArmsSwingInStepWithSpeed) {
  Load("runner");
  anim->SetFloat("Speed", 4.2f);  // about 10 km/h
  float maxHip = 0;
  for (int i = 0; i < 90; ++i) {
    tw.Frames(1);
    const auto& p = driver->pose();
    EXPECT_FLOAT_EQ(p.hipL, -p.hipR) << "legs opposite";
    // Where the swing passes through zero the product is 0, which would fail the strict
    // comparison, so that instant is skipped.
    if (p.hipL != 0) {
      EXPECT_LT(p.hipL * p.shoulderL, 0.f) << "each arm swings against its own side's leg";
    }
    maxHip = std::max(maxHip, std::abs(p.hipL));
  }
  EXPECT_GT(maxHip, 30.f) << "a running stride";
  // Slow is measured before fast, over three seconds each. If slow gave 3 cycles, fast would have
  // to exceed 3.9 and stay under 6.
  const float slow = CyclesAt(2.1f, 3), fast = CyclesAt(5.0f, 3);
  EXPECT_GT(slow, 1.f);
  EXPECT_GT(fast, slow * 1.3f) << "faster running, quicker steps";
  EXPECT_LT(fast, 3 * 2.f) << "no more than two strides a second";
  anim->SetFloat("Speed", -3.f);
  const float c = driver->cycles();
  tw.Frames(30);
  EXPECT_EQ(driver->cycles(), c) << "a negative speed stands still";
}

TEST_F(CharacterModelTest, AJointTurnedByAnythingElseIsPosedAgain) {
  Load("runner");
  anim->SetFloat("Speed", 4.2f);
  tw.Frames(5);
  // At a steady pace the elbows hold one bend, frame after frame.
  fe::Transform& elbow = model->Find("Body/Torso/ShoulderL/ElbowL")->transform();
  // A copy, since elbow refers to the live joint and changes with it.
  const glm::quat held = elbow.localRotation();
  tw.Frames(1);
  // Without a steady elbow here, the comparison after the disturbance would prove nothing.
  ASSERT_EQ(elbow.localRotation(), held);
  elbow.setLocalEulerAngles({40, 10, 0});
  tw.Frames(1);
  EXPECT_EQ(elbow.localRotation(), held) << "the driver owns the joint's turn";
  fe::Transform& body = model->Find("Body")->transform();
  anim->SetFloat("Speed", 0);
  // Lets the body leave its running pose before its resting place is recorded.
  tw.Frames(2);
  const glm::vec3 rest = body.localPosition();
  body.setLocalPosition(rest + glm::vec3(0, 0.3f, 0));
  tw.Frames(1);
  EXPECT_EQ(body.localPosition(), rest) << "nor does a standing runner keep a lift it was given";
}

TEST_F(CharacterModelTest, WinRaisesTheArms) {
  Load("runner");
  anim->SetFloat("Speed", 4.f);
  anim->SetBool("Win", true);
  float lift = 0;
  for (int i = 0; i < 60; ++i) {
    tw.Frames(1);
    // Checked from the first frame after Win is set, so the arms must be up at once, not ease into
    // place.
    EXPECT_LT(driver->pose().shoulderL, -140.f);
    EXPECT_LT(driver->pose().shoulderR, -140.f);
    lift = std::max(lift, driver->pose().lift);
  }
  EXPECT_GT(lift, 0.05f) << "hops";
  // Hand and head both hang under Body/Torso, so a hop that moves the body shifts them alike and
  // the last frame's phase doesn't matter.
  const glm::vec3 hand = model->Find("Body/Torso/ShoulderL/ElbowL/HandL")->transform().position();
  EXPECT_GT(hand.y, model->Find("Body/Torso/Head")->transform().position().y) << "hands above the head";
}

TEST_F(CharacterModelTest, RiderPedalsWithFeetOnTheCrankCircle) {
  Load("rider");
  ASSERT_NE(model->Find("Bike/Crank"), nullptr);
  // Compared with world positions below, which relies on the model standing unturned at the
  // origin.
  const glm::vec3 crank(0, CharacterModel::kCrankHeight, CharacterModel::kCrankForward);
  anim->SetFloat("Speed", 3.f);
  for (int i = 0; i < 40; ++i) {
    tw.Frames(3);
    // The ankle (the knee joint plus the shin's length down the shin) rides
    // 6 cm above its pedal, which goes round the crank.
    for (const char* side : {"L", "R"}) {
      fe::SceneObject* knee = model->Find(std::string("Body/Hip") + side + "/Knee" + side);
      const glm::vec3 ankle = knee->transform().TransformPoint({0, -CharacterModel::kShin, 0});
      // Measured in the y-z plane, so the foot's sideways offset doesn't count. With the pedal at
      // the top, the ankle is at crank.y + kCrankRadius + 0.06, and r comes out as kCrankRadius.
      const float r = std::hypot(ankle.y - 0.06f - crank.y, ankle.z - crank.z);
      EXPECT_NEAR(r, CharacterModel::kCrankRadius, 0.005f) << side << " frame " << i;
    }
  }
  // Feet resting at one spot on the circle would pass the loop too, so the crank must also have
  // made over half a turn.
  EXPECT_GT(driver->cycles(), 0.5f);
}

// The role holds a man's and a woman's models (the user's sex picks one);
// the woman's body is narrower at the shoulders and wider at the hips.
TEST_F(CharacterModelTest, TheRolesWomenAreBuiltAsWomen) {
  tw.LoadJson(R"({"name":"T","objects":[{"prefab":"RunnerRole","name":"Role"}]})");
  tw.Frames(1);
  fe::SceneObject* role = tw.Find("Role");
  ASSERT_NE(role, nullptr);
  // Models not in use are built when they are first shown.
  for (int i = 0; i < 4; ++i) {
    fe::SceneObject* m = role->Find("Model" + std::to_string(i));
    ASSERT_NE(m, nullptr);
    m->SetActive(true);
    ASSERT_NE(m->Find("Body/Pelvis"), nullptr);
  }
  auto shoulders = [](fe::SceneObject* m) {
    return glm::distance(m->Find("Body/Torso/ShoulderL")->transform().position(),
                         m->Find("Body/Torso/ShoulderR")->transform().position());
  };
  // Hips are compared by the width of the pelvis mesh, shoulders by the distance between their
  // joints.
  auto hips = [](fe::SceneObject* m) { return m->Find("Body/Pelvis")->GetComponent<fe::MeshRenderer>()->size.x; };
  for (int i = 0; i < 4; ++i) {
    fe::SceneObject* m = role->Find("Model" + std::to_string(i));
    EXPECT_EQ(m->GetComponent<CharacterModel>()->build, i < 2 ? "man" : "woman") << "Model" << i;
  }
  for (int i = 0; i < 2; ++i) {
    // Pairs Model0 with Model2 and Model1 with Model3.
    fe::SceneObject* man = role->Find("Model" + std::to_string(i));
    fe::SceneObject* woman = role->Find("Model" + std::to_string(i + 2));
    // With a man's shoulders 0.40 apart, the woman's must be under 0.38; her hips need only be
    // wider by any amount.
    EXPECT_LT(shoulders(woman), shoulders(man) - 0.02f);
    EXPECT_GT(hips(woman), hips(man));
  }
}

}  // namespace
