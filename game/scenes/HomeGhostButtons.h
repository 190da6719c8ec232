#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

// The home screen's second button on a course card, 挑战最佳: shown on the
// cards of scenes with a finished workout kept, it opens the scene with its
// best as the race's ghost. The button at list position i belongs to the
// card of build index i + 1, as the cards' own buttons do. Showing the home
// screen again forgets that choice.
class HomeGhostButtons : public fe::Component {
 public:
  std::vector<fe::Ref<fe::Button>> buttons;

  void Start() override;
};
