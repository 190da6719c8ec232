/*
 * Turns an object and paints it in a named colour, chosen by a GUI button or by a call to the
 * registered methods. The last name is kept as text and handed to the host when its main window is
 * asked for. What happens on the way is appended to the label, if there is one.
 */
#include "game/scenes/Cube.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Gui.h"
#include "game/host/HostCalls.h"

void Cube::appendToText(const std::string& line) {
  if (text) text->text += line + "\n";
}

void Cube::ChangeColor(const std::string& newColor) {
  appendToText("Chancing Color to " + newColor);
  lastStringColor = newColor;
  // Any name but the three below paints black, yet it is still kept and sent to the host.
  fe::Color c{0, 0, 0, 1};
  if (newColor == "red") c = {1, 0, 0, 1};
  if (newColor == "blue") c = {0, 0, 1, 1};
  if (newColor == "yellow") c = {1, 235.f / 255, 4.f / 255, 1};
  if (auto* mr = GetComponent<fe::MeshRenderer>()) mr->color = c;
}

void Cube::showHostMainWindow() {
  // The one host call whose failure this screen reports: it is the sample
  // of the bridge.
  try {
    // Before the first ChangeColor the name is still empty, and the host gets it so.
    fe::World::Get().host().Call(kHostClass, kHostInstanceField, "showMainActivity", lastStringColor);
  } catch (const std::exception& e) {
    appendToText("Exception during showHostMainWindow");
    appendToText(e.what());
  }
}

void Cube::Update() {
  fe::Transform& tr = transform();
  // Multiplying on the right turns the cube about its own y axis, 10 degrees a second, so a full
  // turn takes 36 seconds.
  tr.setLocalRotation(tr.localRotation() *
                      glm::angleAxis(glm::radians(fe::Time::deltaTime() * 10), glm::vec3(0, 1, 0)));
  if (fe::Application::Get().isAndroid() && fe::Input::Get().BackKeyDown()) fe::Application::Get().Quit();
}

void Cube::OnGUI() {
  // A copy, so the larger font does not change the shared skin.
  fe::GUIStyle style = fe::gui::skin().button();
  style.fontSize = 30;
  if (fe::gui::Button({10, 10, 200, 100}, "Red", style)) ChangeColor("red");
  if (fe::gui::Button({10, 110, 200, 100}, "Blue", style)) ChangeColor("blue");
  if (fe::gui::Button({10, 300, 400, 100}, "Show Main With Color", style)) showHostMainWindow();
  if (fe::gui::Button({10, 400, 400, 100}, "Unload", style)) fe::Application::Get().Unload();
  if (fe::gui::Button({440, 400, 400, 100}, "Quit", style)) fe::Application::Get().Quit();
}

FE_REGISTER(Cube) {
  t.Field("text", &Cube::text)
      .Method("ChangeColor", &Cube::ChangeColor)
      .Method("appendToText", &Cube::appendToText)
      .Method("showHostMainWindow", &Cube::showHostMainWindow);
}
