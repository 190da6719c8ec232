#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace fe {

// The scene's directional light: it shines along its object's forward.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.45f, 0.5f, 0.58f, 1};
  Color fogColor{0.8f, 0.88f, 0.96f, 1};
  float fogStart = 80;
  float fogEnd = 400;
};

}  // namespace fe
