#include "game/course/CharacterModel.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace {

// One named child, optionally drawn.
fe::SceneObject* Part(fe::SceneObject* parent, const std::string& name, glm::vec3 pos, const char* mesh = nullptr,
                      glm::vec3 size = {1, 1, 1}, fe::Color color = {}, glm::vec3 euler = {0, 0, 0}) {
  // The size goes to the renderer and not to the transform, so children keep unscaled offsets and
  // a joint's turn does not skew them. With no mesh the object is a bare pivot.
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

// A square bar from `a` to `b` in the parent's y-z plane (x taken from `a`),
// running on past both points by half its thickness so bars that meet at a
// point overlap there.
fe::SceneObject* Bar(fe::SceneObject* parent, const std::string& name, glm::vec3 a, glm::vec3 b, float thickness,
                     fe::Color color) {
  const glm::vec3 d = b - a;
  const float len = std::hypot(d.y, d.z) + thickness;
  // A positive pitch turns the bar's length (+z) down.
  const float pitch = glm::degrees(std::atan2(-d.y, d.z));
  return Part(parent, name, (a + b) / 2.f, "box", {thickness, thickness, len}, color, {pitch, 0, 0});
}

fe::Color Darker(fe::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The two body types differ in breadth, not in the limbs' lengths the
// driver relies on.
struct Shape {
  float shoulderX, chestWidth, waistWidth, pelvisWidth, hipX, thighWidth;
};
constexpr Shape kMan{0.2f, 0.42f, 0.29f, 0.34f, 0.085f, 0.15f};
constexpr Shape kWoman{0.18f, 0.36f, 0.25f, 0.37f, 0.095f, 0.16f};

}  // namespace

void CharacterModel::Awake() {
  if (gameObject().FindChild("Body")) return;
  if (build != "man" && build != "woman")
    fe::log::From(*this, "build '" + build + "' is neither man nor woman; built as a man");
  if (outfit != "tee" && outfit != "singlet" && outfit != "long")
    fe::log::From(*this, "outfit '" + outfit + "' is unknown; dressed in a tee");
  Build();
}

void CharacterModel::Build() {
  fe::SceneObject* root = &gameObject();
  const bool rider = style == "rider";
  const Shape& shape = build == "woman" ? kWoman : kMan;
  const float hip = rider ? kSeatHeight : kHipHeight;
  fe::SceneObject* body = Part(root, "Body", {0, hip, 0});
  // Rounded hips: the legs turn inside them.
  Part(body, "Pelvis", {0, 0.0f, 0}, "sphere", {shape.pelvisWidth, 0.24f, 0.23f}, shortsColor);

  // Torso pivots at the hips so a lean tips the whole upper body. Waist and
  // chest overlap, and the chest reaches up round the shoulder joints, so
  // raised arms leave no gap.
  fe::SceneObject* torso = Part(body, "Torso", {0, 0.08f, 0}, nullptr, {}, {}, {rider ? 35.f : 6.f, 0, 0});
  Part(torso, "Waist", {0, 0.12f, 0}, "capsule", {shape.waistWidth, 0.34f, 0.2f}, shirtColor);
  Part(torso, "Chest", {0, 0.33f, 0}, "sphere", {shape.chestWidth, 0.38f, 0.25f}, shirtColor);
  Part(torso, "Number", {0, 0.33f, 0.118f}, "box", {0.15f, 0.11f, 0.014f}, {0.97f, 0.97f, 0.97f, 1});
  Part(torso, "Neck", {0, 0.52f, 0}, "cylinder", {0.1f, 0.14f, 0.1f}, skinColor);
  BuildHead(torso, rider);
  for (int side = 0; side < 2; ++side) {
    BuildArm(torso, side, shape.shoulderX);
    BuildLeg(body, side, shape.hipX);
  }
  // The legs' breadth follows the body type.
  for (const char* s : {"L", "R"}) {
    auto* thigh = body->Find(std::string("Hip") + s + "/Thigh" + s)->GetComponent<fe::MeshRenderer>();
    thigh->size.x = thigh->size.z = shape.thighWidth;
  }
  if (rider) BuildBike(root);
  // A soft shade on the ground under the feet (and the bike) stands the
  // person on the ground from any side and in any light. Just above the
  // ground and the prints laid on it.
  Part(root, "Shadow", {0, 0.05f, 0}, "shadow", rider ? glm::vec3{0.75f, 1, 1.8f} : glm::vec3{0.8f, 1, 0.95f},
       {0.04f, 0.05f, 0.08f, 0.55f});
}

void CharacterModel::BuildHead(fe::SceneObject* torso, bool rider) {
  fe::SceneObject* head =
      Part(torso, "Head", {0, 0.64f, 0.01f}, "sphere", {0.22f, 0.25f, 0.23f}, skinColor, {rider ? -25.f : -4.f, 0, 0});
  // A cap of hair over the crown and the back of the head.
  Part(head, "Hair", {0, 0.04f, -0.02f}, "sphere", {0.238f, 0.21f, 0.245f}, hairColor);
  Part(head, "Fringe", {0, 0.085f, 0.065f}, "sphere", {0.19f, 0.07f, 0.1f}, hairColor, {-20, 0, 0});
  for (float x : {-1.f, 1.f}) {
    Part(head, x < 0 ? "EarL" : "EarR", {x * 0.108f, -0.005f, -0.005f}, "sphere", {0.04f, 0.065f, 0.05f},
         Darker(skinColor, 0.95f));
    Part(head, x < 0 ? "EyeL" : "EyeR", {x * 0.045f, 0.02f, 0.105f}, "box", {0.03f, 0.03f, 0.02f},
         {0.08f, 0.08f, 0.1f, 1});
  }
  Part(head, "Nose", {0, -0.01f, 0.115f}, "box", {0.03f, 0.05f, 0.03f}, Darker(skinColor, 0.92f));
  if (longHair) {
    Part(head, "HairBack", {0, -0.05f, -0.08f}, "sphere", {0.22f, 0.26f, 0.1f}, hairColor);
    fe::SceneObject* tail =
        Part(head, "Ponytail", {0, 0.0f, -0.17f}, "capsule", {0.08f, 0.22f, 0.08f}, hairColor, {-30, 0, 0});
    Part(tail, "HairTie", {0, 0.09f, 0}, "cylinder", {0.085f, 0.03f, 0.085f}, Darker(shirtColor, 0.9f));
  }
}

void CharacterModel::BuildArm(fe::SceneObject* torso, int side, float shoulderX) {
  const std::string s = side == 0 ? "L" : "R";
  const float x = side == 0 ? -1.f : 1.f;
  const bool bareArms = outfit == "singlet", longSleeves = outfit == "long";
  // Arms hang from the shoulders; a positive pitch swings them back. The
  // ball turns with the arm and keeps the joint covered.
  fe::SceneObject* shoulder = Part(torso, "Shoulder" + s, {x * shoulderX, 0.44f, 0});
  Part(shoulder, "ShoulderBall" + s, {0, 0, 0}, "sphere", {0.13f, 0.13f, 0.13f}, bareArms ? skinColor : shirtColor);
  Part(shoulder, "UpperArm" + s, {0, -kUpperArm / 2, 0}, "capsule", {0.1f, kUpperArm + 0.08f, 0.1f},
       longSleeves ? shirtColor : skinColor);
  if (!bareArms && !longSleeves)
    Part(shoulder, "Sleeve" + s, {0, -0.06f, 0}, "capsule", {0.118f, 0.17f, 0.118f}, shirtColor);
  fe::SceneObject* elbow = Part(shoulder, "Elbow" + s, {0, -kUpperArm, 0});
  Part(elbow, "Forearm" + s, {0, -kForearm / 2, 0}, "capsule", {0.085f, kForearm + 0.06f, 0.085f},
       longSleeves ? shirtColor : skinColor);
  // A loose fist, its thumb to the front.
  fe::SceneObject* hand =
      Part(elbow, "Hand" + s, {0, -kForearm - 0.03f, 0}, "sphere", {0.085f, 0.11f, 0.08f}, skinColor);
  Part(hand, "Thumb" + s, {-x * 0.015f, 0.015f, 0.035f}, "capsule", {0.03f, 0.06f, 0.03f}, skinColor, {-30, 0, 0});
}

void CharacterModel::BuildLeg(fe::SceneObject* body, int side, float hipX) {
  const std::string s = side == 0 ? "L" : "R";
  const float x = side == 0 ? -1.f : 1.f;
  const bool tights = outfit == "long";
  fe::SceneObject* hipJoint = Part(body, "Hip" + s, {x * hipX, 0, 0});
  Part(hipJoint, "Thigh" + s, {0, -kThigh / 2, 0}, "capsule", {0.15f, kThigh + 0.08f, 0.15f},
       tights ? shortsColor : skinColor);
  if (!tights) Part(hipJoint, "ShortsLeg" + s, {0, -0.1f, 0}, "capsule", {0.17f, 0.28f, 0.17f}, shortsColor);
  fe::SceneObject* knee = Part(hipJoint, "Knee" + s, {0, -kThigh, 0});
  Part(knee, "Shin" + s, {0, -kShin / 2, 0}, "capsule", {0.11f, kShin + 0.06f, 0.11f},
       tights ? shortsColor : skinColor);
  // The foot carries the collider the ground's trigger volumes notice; the
  // shoe drawn on it is rounded, with a darker sole.
  fe::SceneObject* foot = Part(knee, "CubeFoot" + s, {0, -kShin - 0.03f, 0.05f});
  foot->AddComponent<fe::BoxCollider>()->size = {0.11f, 0.07f, 0.26f};
  Part(foot, "Shoe" + s, {0, 0, 0}, "capsule", {0.11f, 0.27f, 0.08f}, shoeColor, {90, 0, 0});
  Part(foot, "Sole" + s, {0, -0.03f, 0}, "box", {0.112f, 0.024f, 0.26f}, Darker(shoeColor, 0.45f));
}

void CharacterModel::BuildBike(fe::SceneObject* root) {
  const fe::Color frame = bikeColor, dark{0.12f, 0.12f, 0.14f, 1}, metal{0.75f, 0.76f, 0.8f, 1};
  fe::SceneObject* bike = Part(root, "Bike", {0, 0, 0});
  const glm::vec3 rearHub{0, kWheelRadius, -0.52f}, frontHub{0, kWheelRadius, 0.55f};
  const glm::vec3 crank{0, kCrankHeight, kCrankForward}, seatTop{0, 0.88f, -0.1f};
  const glm::vec3 headTop{0, 0.92f, 0.46f}, headBottom{0, 0.74f, 0.5f}, bars{0, 1.0f, 0.44f};
  // Wheels: a twelve-sided tyre of short bars round spokes through the hub.
  // The driver turns each wheel about its axle (x).
  constexpr int kSegments = 12;
  for (glm::vec3 hub : {rearHub, frontHub}) {
    fe::SceneObject* wheel = Part(bike, hub.z < 0 ? "WheelBack" : "WheelFront", hub);
    const float seg = 2 * kWheelRadius * std::tan(glm::pi<float>() / kSegments) * 1.15f;
    for (int k = 0; k < kSegments; ++k) {
      const float a = glm::two_pi<float>() * static_cast<float>(k) / kSegments;
      Part(wheel, "Tyre" + std::to_string(k), {0, kWheelRadius * std::cos(a), kWheelRadius * std::sin(a)}, "box",
           {0.04f, 0.045f, seg}, dark, {glm::degrees(a), 0, 0});
    }
    for (int k = 0; k < 3; ++k)
      Part(wheel, "Spoke" + std::to_string(k), {0, 0, 0}, "box", {0.012f, 0.012f, 2 * kWheelRadius - 0.02f}, metal,
           {60.f * static_cast<float>(k), 0, 0});
    Part(wheel, "Hub", {0, 0, 0}, "cylinder", {0.07f, 0.1f, 0.07f}, metal, {0, 0, 90});
  }
  constexpr float kTube = 0.045f;
  Bar(bike, "SeatTube", crank, seatTop, kTube, frame);
  Bar(bike, "TopTube", seatTop, headTop, kTube, frame);
  Bar(bike, "DownTube", crank, headBottom, kTube, frame);
  Bar(bike, "HeadTube", headBottom, headTop, kTube + 0.01f, frame);
  Bar(bike, "ChainStay", crank, rearHub, kTube * 0.8f, frame);
  Bar(bike, "SeatStay", seatTop, rearHub, kTube * 0.7f, frame);
  Bar(bike, "Fork", headBottom, frontHub, kTube * 0.9f, frame);
  Bar(bike, "Stem", headTop, bars, kTube * 0.8f, dark);
  Bar(bike, "SeatPost", seatTop, {0, kSeatHeight - 0.04f, -0.12f}, kTube * 0.7f, metal);
  Part(bike, "Saddle", {0, kSeatHeight - 0.04f, -0.12f}, "capsule", {0.13f, 0.26f, 0.05f}, dark, {90, 0, 0});
  Part(bike, "Bars", bars, "cylinder", {0.035f, 0.5f, 0.035f}, dark, {0, 0, 90});
  // The crank turns about its axle with the pedalling: the left pedal is at
  // +y of the crank's frame, the right one opposite, where the driver puts
  // the feet.
  fe::SceneObject* crankJoint = Part(bike, "Crank", crank);
  Part(crankJoint, "Chainring", {0.05f, 0, 0}, "cylinder", {0.2f, 0.02f, 0.2f}, metal, {0, 0, 90});
  Part(crankJoint, "Axle", {0, 0, 0}, "cylinder", {0.04f, 0.16f, 0.04f}, metal, {0, 0, 90});
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.f : 1.f, y = side == 0 ? kCrankRadius : -kCrankRadius;
    const std::string s = side == 0 ? "L" : "R";
    Part(crankJoint, "CrankArm" + s, {x * 0.07f, y / 2, 0}, "box", {0.025f, kCrankRadius + 0.03f, 0.035f}, metal);
    Part(crankJoint, "Pedal" + s, {x * 0.1f, y, 0}, "box", {0.09f, 0.025f, 0.1f}, dark);
  }
}

FE_REGISTER(CharacterModel) {
  t.Field("style", &CharacterModel::style)
      .Field("build", &CharacterModel::build)
      .Field("outfit", &CharacterModel::outfit)
      .Field("longHair", &CharacterModel::longHair)
      .Field("skinColor", &CharacterModel::skinColor)
      .Field("hairColor", &CharacterModel::hairColor)
      .Field("shirtColor", &CharacterModel::shirtColor)
      .Field("shortsColor", &CharacterModel::shortsColor)
      .Field("shoeColor", &CharacterModel::shoeColor)
      .Field("bikeColor", &CharacterModel::bikeColor);
}
