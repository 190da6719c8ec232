#include "game/course/CharacterModel.h"

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace {

// One named child, optionally drawn.
fe::SceneObject* Part(fe::SceneObject* parent, const std::string& name, glm::vec3 pos, const char* mesh = nullptr,
                      glm::vec3 size = {1, 1, 1}, fe::Color color = {}, glm::vec3 euler = {0, 0, 0}) {
  fe::SceneObject* o = fe::World::Get().CreateObject(name, parent);
  o->setLayer(fe::kIgnoreRaycastLayer);
  o->transform().setLocalPosition(pos);
  o->transform().setLocalEulerAngles(euler);
  if (mesh) {
    auto* mr = o->AddComponent<fe::MeshRenderer>();
    mr->mesh = mesh;
    mr->size = size;
    mr->color = color;
  }
  return o;
}

fe::Color Darker(fe::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void CharacterModel::Awake() {
  if (!gameObject().FindChild("Body")) Build();
}

void CharacterModel::Build() {
  fe::SceneObject* root = &gameObject();
  const bool rider = style == "rider";
  const float hip = rider ? kSeatHeight : kHipHeight;
  fe::SceneObject* body = Part(root, "Body", {0, hip, 0});
  Part(body, "Pelvis", {0, 0.02f, 0}, "box", {0.32f, 0.16f, 0.2f}, shortsColor);

  // Torso pivots at the hips so a lean tips the whole upper body.
  fe::SceneObject* torso = Part(body, "Torso", {0, 0.08f, 0}, nullptr, {}, {}, {rider ? 35.f : 6.f, 0, 0});
  Part(torso, "Belly", {0, 0.12f, 0}, "capsule", {0.28f, 0.3f, 0.2f}, shirtColor);
  Part(torso, "Chest", {0, 0.34f, 0}, "box", {0.38f, 0.26f, 0.22f}, shirtColor);
  Part(torso, "Number", {0, 0.33f, 0.112f}, "box", {0.16f, 0.12f, 0.01f}, {0.97f, 0.97f, 0.97f, 1});
  Part(torso, "Neck", {0, 0.5f, 0}, "cylinder", {0.09f, 0.08f, 0.09f}, skinColor);
  fe::SceneObject* head =
      Part(torso, "Head", {0, 0.63f, 0.01f}, "sphere", {0.22f, 0.25f, 0.23f}, skinColor, {rider ? -25.f : -4.f, 0, 0});
  Part(head, "Hair", {0, 0.045f, -0.015f}, "sphere", {0.235f, 0.2f, 0.24f}, hairColor);
  Part(head, "Nose", {0, -0.01f, 0.115f}, "box", {0.03f, 0.05f, 0.03f}, Darker(skinColor, 0.92f));
  Part(head, "EyeL", {-0.045f, 0.02f, 0.105f}, "box", {0.03f, 0.03f, 0.02f}, {0.08f, 0.08f, 0.1f, 1});
  Part(head, "EyeR", {0.045f, 0.02f, 0.105f}, "box", {0.03f, 0.03f, 0.02f}, {0.08f, 0.08f, 0.1f, 1});
  if (longHair) {
    Part(head, "HairBack", {0, -0.05f, -0.1f}, "box", {0.22f, 0.24f, 0.06f}, hairColor);
    Part(head, "Ponytail", {0, 0.0f, -0.17f}, "capsule", {0.08f, 0.22f, 0.08f}, hairColor, {-30, 0, 0});
  }

  for (int side = 0; side < 2; ++side) {
    const char* s = side == 0 ? "L" : "R";
    const float x = side == 0 ? -1.f : 1.f;
    // Arms hang from the shoulders; a positive pitch swings them back.
    fe::SceneObject* shoulder = Part(torso, std::string("Shoulder") + s, {x * 0.23f, 0.44f, 0});
    Part(shoulder, std::string("UpperArm") + s, {0, -kUpperArm / 2, 0}, "capsule", {0.1f, kUpperArm + 0.06f, 0.1f},
         shirtColor);
    fe::SceneObject* elbow = Part(shoulder, std::string("Elbow") + s, {0, -kUpperArm, 0});
    Part(elbow, std::string("Forearm") + s, {0, -kForearm / 2, 0}, "capsule", {0.085f, kForearm + 0.04f, 0.085f},
         skinColor);
    Part(elbow, std::string("Hand") + s, {0, -kForearm - 0.03f, 0}, "sphere", {0.09f, 0.1f, 0.09f}, skinColor);

    fe::SceneObject* hipJoint = Part(body, std::string("Hip") + s, {x * 0.095f, 0, 0});
    Part(hipJoint, std::string("Thigh") + s, {0, -kThigh / 2, 0}, "capsule", {0.15f, kThigh + 0.06f, 0.15f},
         shortsColor);
    fe::SceneObject* knee = Part(hipJoint, std::string("Knee") + s, {0, -kThigh, 0});
    Part(knee, std::string("Shin") + s, {0, -kShin / 2, 0}, "capsule", {0.11f, kShin + 0.04f, 0.11f}, skinColor);
    fe::SceneObject* foot =
        Part(knee, std::string("CubeFoot") + s, {0, -kShin - 0.03f, 0.05f}, "box", {0.11f, 0.07f, 0.26f}, shoeColor);
    // A plain collider: trigger volumes on the ground notice the feet.
    foot->AddComponent<fe::BoxCollider>()->size = {0.11f, 0.07f, 0.26f};
  }
  if (rider) BuildBike(root);
  // A soft shade on the ground under the feet (and the bike) stands the
  // person on the ground from any side and in any light. Just above the
  // ground and the prints laid on it.
  Part(root, "Shadow", {0, 0.05f, 0}, "shadow", rider ? glm::vec3{0.75f, 1, 1.8f} : glm::vec3{0.8f, 1, 0.95f},
       {0.04f, 0.05f, 0.08f, 0.55f});
}

void CharacterModel::BuildBike(fe::SceneObject* root) {
  const fe::Color frame = bikeColor, dark{0.12f, 0.12f, 0.14f, 1}, metal{0.75f, 0.76f, 0.8f, 1};
  fe::SceneObject* bike = Part(root, "Bike", {0, 0, 0});
  for (float z : {-0.52f, 0.55f}) {
    fe::SceneObject* wheel = Part(bike, z < 0 ? "WheelBack" : "WheelFront", {0, 0.34f, z}, "cylinder",
                                  {0.68f, 0.05f, 0.68f}, dark, {0, 0, 90});
    Part(wheel, "Hub", {0, 0, 0}, "cylinder", {0.42f, 0.06f, 0.42f}, metal);
  }
  Part(bike, "DownTube", {0, 0.52f, 0.24f}, "box", {0.05f, 0.05f, 0.62f}, frame, {-35, 0, 0});
  Part(bike, "TopTube", {0, 0.86f, 0.08f}, "box", {0.05f, 0.05f, 0.62f}, frame, {8, 0, 0});
  Part(bike, "SeatTube", {0, 0.66f, -0.08f}, "box", {0.05f, 0.62f, 0.05f}, frame, {-15, 0, 0});
  Part(bike, "ChainStay", {0, 0.35f, -0.26f}, "box", {0.04f, 0.04f, 0.52f}, frame);
  Part(bike, "Fork", {0, 0.62f, 0.5f}, "box", {0.05f, 0.6f, 0.05f}, frame, {-18, 0, 0});
  Part(bike, "Saddle", {0, kSeatHeight - 0.04f, -0.14f}, "box", {0.14f, 0.05f, 0.26f}, dark);
  Part(bike, "Bars", {0, 1.02f, 0.44f}, "cylinder", {0.04f, 0.5f, 0.04f}, dark, {0, 0, 90});
  Part(bike, "Crank", {0, kCrankHeight, kCrankForward}, "cylinder", {0.16f, 0.04f, 0.16f}, metal, {0, 0, 90});
}

FE_REGISTER(CharacterModel) {
  t.Field("style", &CharacterModel::style)
      .Field("longHair", &CharacterModel::longHair)
      .Field("skinColor", &CharacterModel::skinColor)
      .Field("hairColor", &CharacterModel::hairColor)
      .Field("shirtColor", &CharacterModel::shirtColor)
      .Field("shortsColor", &CharacterModel::shortsColor)
      .Field("shoeColor", &CharacterModel::shoeColor)
      .Field("bikeColor", &CharacterModel::bikeColor);
}
