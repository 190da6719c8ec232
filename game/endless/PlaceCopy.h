#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A copy of a random one of `templates`, made a child of `spot` and standing
// exactly on it (local position 0, local scale 1), then activated. Its
// rotation stays the template's world rotation unless `levelWithSpot`, which
// zeroes its local angles. Null when the list is empty or the pick is gone.
fe::SceneObject* PlaceRandomCopy(const std::vector<fe::Ref<fe::SceneObject>>& templates, fe::SceneObject* spot,
                                 bool levelWithSpot);
