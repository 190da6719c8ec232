/*
 * Copies a randomly picked template onto a spot in the scene, parenting it before its local
 * transform is reset.
 */
#include "game/endless/PlaceCopy.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"

fe::SceneObject* PlaceRandomCopy(const std::vector<fe::Ref<fe::SceneObject>>& templates, fe::SceneObject* spot,
                                 bool levelWithSpot) {
  if (templates.empty() || !spot) return nullptr;
  const int pick = fe::Random::Engine().Range(0, static_cast<int>(templates.size()));
  fe::SceneObject* copy = fe::Instantiate(templates[static_cast<size_t>(pick)].get());
  if (!copy) return nullptr;
  // Keeping the world transform here preserves the template's rotation; scale and position are
  // overwritten right after.
  copy->SetParent(spot, true);
  copy->transform().setLocalScale({1, 1, 1});
  copy->transform().setLocalPosition({0, 0, 0});
  if (levelWithSpot) copy->transform().setLocalEulerAngles({0, 0, 0});
  copy->SetActive(true);
  return copy;
}
