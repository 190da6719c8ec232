#include "game/course/CreateFootprints.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {
// Where a print sits under the runner when it is laid, and how it lies: flat
// on the ground whatever the runner's heading; the left one is the mirrored right.
const glm::vec3 kLeftPos{0.09445851f, 0.0401001f, 0.0694181f};
const glm::vec3 kLeftScale{-0.1400001f, 0.2101441f, 0.210144f};
const glm::vec3 kRightPos{-0.05598212f, 0.0401001f, 0.06157207f};
const glm::vec3 kRightScale{0.1400001f, 0.2101441f, 0.210144f};
const glm::vec3 kFlat{90.f, 0.f, -176.995f};
}  // namespace

namespace {
bool IsBelow(const fe::SceneObject* o, const fe::SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

void CreateFootprints::OnTriggerEnter(fe::Collider* other) {
  if (!other) return;
  const std::string& name = other->gameObject().name();
  // Prints are laid at the player's feet, so only the player's own feet lay
  // them: a robot stepping in would otherwise print under the player.
  const bool players = dollyCart1 && IsBelow(&other->gameObject(), dollyCart1.get());
  if (players && name == "CubeFootL")
    Lay(footprintL, kLeftPos, kLeftScale);
  else if (players && name == "CubeFootR")
    Lay(footprintR, kRightPos, kRightScale);
  fe::log::From(*this, name);
}

void CreateFootprints::Lay(const fe::Ref<fe::SceneObject>& templ, const glm::vec3& localPos,
                           const glm::vec3& localScale) {
  if (!templ || !dollyCart1) return;
  fe::SceneObject* print = fe::Instantiate(templ.get(), dollyCart1.get());
  if (!print) return;
  print->SetActive(true);
  print->transform().setLocalPosition(localPos);
  print->transform().setEulerAngles(kFlat);
  print->transform().setLocalScale(localScale);
  fe::World::Get().Destroy(print, kLifetime);
  // Left where it was laid while the runner moves on.
  print->SetParent(&gameObject(), true);
}

FE_REGISTER(CreateFootprints) {
  t.Field("footprintL", &CreateFootprints::footprintL)
      .Field("footprintR", &CreateFootprints::footprintR)
      .Field("dollyCart1", &CreateFootprints::dollyCart1);
}
