#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Road tiles laid end to end, as both tile generators lay them: each a copy
// of a random template, activated, the first where its template stands and
// every later one at the previous tile's end marker (its direct child
// "CubeEnd"), with the marker's world position and rotation.
class TileChain {
 public:
  static constexpr const char* kEndMarker = "CubeEnd";

  // The new tile, or null when no template can be copied. Content faults
  // (no templates, a dead one, a tile without its end marker) are logged for
  // `owner`, each kind once.
  fe::SceneObject* LayNext(const fe::Component& owner, const std::vector<fe::Ref<fe::SceneObject>>& templates);

  // The tile laid most recently, or null.
  fe::SceneObject* last() const { return lastGo.get(); }

 private:
  fe::Ref<fe::SceneObject> lastGo;
  bool laidAny = false;
  bool noTemplatesLogged = false;
  bool deadTemplateLogged = false;
  bool noEndLogged = false;
};
