#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

// Markers that the scene's picture shows and the running game does not:
// the drawing is switched off at the first frame, the object stays.
class HideRuntime : public fe::Component {
 public:
  fe::Ref<fe::MeshRenderer> renderer;

  void Start() override;
};
