#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The route of one road tile: the points its walker passes, in order.
class RoadPoints : public fe::Component {
 public:
  std::vector<fe::Ref<fe::SceneObject>> points;
  fe::Ref<fe::SceneObject> parRoot;  // set in the templates; nothing reads it
};
