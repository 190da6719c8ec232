#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace fe {
class SceneObject;
}

// Builds a low-poly person from the engine's generated meshes as children
// of its object (feet on the object's origin, facing +z), once: a copy that
// already holds the parts keeps them. `style` "runner" stands to run;
// "rider" sits on a bike. `build` "man" or "woman" sets the body's shape
// (shoulders, chest, waist and hips); `outfit` "tee" (short sleeves and
// shorts), "singlet" (bare arms) or "long" (long sleeves and tights).
// The parts are rounded and overlap at every joint, so no pose opens a gap.
// The joints are named so CharacterAnimDriver can move them: Body (hips),
// Body/Torso, .../ShoulderL|R with ElbowL|R, Body/HipL|R with KneeL|R, and
// on a bike Bike/Crank and Bike/WheelBack|WheelFront; the feet are
// "CubeFootL" and "CubeFootR" with box colliders (their shoes are drawn
// children); "Shadow" is the soft shade on the ground under them. Every
// part sits on the layer ray casts skip.
class CharacterModel : public fe::Component {
 public:
  std::string style = "runner";
  std::string build = "man";
  std::string outfit = "tee";
  bool longHair = false;
  fe::Color skinColor{0.93f, 0.76f, 0.62f, 1};
  fe::Color hairColor{0.12f, 0.09f, 0.07f, 1};
  fe::Color shirtColor{0.9f, 0.2f, 0.2f, 1};
  fe::Color shortsColor{0.1f, 0.12f, 0.2f, 1};
  fe::Color shoeColor{0.95f, 0.95f, 0.95f, 1};
  fe::Color bikeColor{0.15f, 0.5f, 0.9f, 1};

  // Sizes shared with the driver (metres).
  static constexpr float kHipHeight = 0.95f;
  static constexpr float kThigh = 0.45f;
  static constexpr float kShin = 0.43f;
  static constexpr float kUpperArm = 0.3f;
  static constexpr float kForearm = 0.28f;
  // The rider's seat and crank, relative to the model's origin.
  static constexpr float kSeatHeight = 1.0f;
  static constexpr float kCrankHeight = 0.36f;
  static constexpr float kCrankForward = 0.16f;
  static constexpr float kCrankRadius = 0.17f;
  // Wheel turns per crank turn (a middle gear), and the wheels' radius.
  static constexpr float kGear = 2.5f;
  static constexpr float kWheelRadius = 0.34f;

  void Awake() override;

 private:
  void Build();
  void BuildHead(fe::SceneObject* torso, bool rider);
  void BuildArm(fe::SceneObject* torso, int side, float shoulderX);
  void BuildLeg(fe::SceneObject* body, int side, float hipX);
  void BuildBike(fe::SceneObject* root);
};
