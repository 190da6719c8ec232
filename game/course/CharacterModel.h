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
// "rider" sits on a bike. The joints are named so CharacterAnimDriver can
// move them: Body (hips), Body/Torso, .../ShoulderL|R with ElbowL|R,
// Body/HipL|R with KneeL|R; the feet are "CubeFootL" and "CubeFootR" with
// box colliders; "Shadow" is the soft shade on the ground under them. Every
// part sits on the layer ray casts skip.
class CharacterModel : public fe::Component {
 public:
  std::string style = "runner";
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

  void Awake() override;

 private:
  void Build();
  void BuildBike(fe::SceneObject* root);
};
