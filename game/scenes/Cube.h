#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

// The sample bridge screen: a spinning cube whose colour the host may set by
// name (`Cube:ChangeColor blue` on the line protocol), five GUI buttons, and
// a call back to the host's main window with the last colour. Its label is
// the screen's log.
class Cube : public fe::Component {
 public:
  fe::Ref<fe::Text> text;

  void appendToText(const std::string& line);
  void ChangeColor(const std::string& newColor);
  void showHostMainWindow();

  const std::string& lastColor() const { return lastStringColor; }

  void Update() override;
  void OnGUI() override;

 private:
  std::string lastStringColor;
};
