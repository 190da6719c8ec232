#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

// What the screens do to their linked labels and panels; a link the scene
// left empty changes nothing.
namespace screen {

inline void SetText(const fe::Ref<fe::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

inline void SetShown(const fe::Ref<fe::SceneObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

inline void SetShown(const fe::Ref<fe::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace screen
