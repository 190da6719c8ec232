/*
 * Smooths the frame time in Update and draws its inverse in OnGUI. Smoothing goes on while the
 * label is hidden, so the rate is current when it comes back.
 */
#include "game/scenes/ShowFPS.h"

#include <cmath>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Gui.h"

std::string ShowFPS::LabelFor(float smoothedFrameTime) {
  if (!(smoothedFrameTime > 0)) return "FPS: 0";  // nothing measured yet
  // nearbyint rounds in the current mode, which is to nearest, halves to even.
  const float rate = 1.f / smoothedFrameTime;
  return "FPS: " + std::to_string(static_cast<long>(std::nearbyint(rate)));
}

void ShowFPS::Update() {
  if (fe::Input::Get().GetKeyDown("F2")) shown = !shown;
  // Closes a tenth of the gap each frame: from 0, a first frame of 0.02 s gives 0.002, which reads
  // as 500.
  deltaTime += (fe::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void ShowFPS::OnGUI() {
  if (!shown) return;
  fe::GUIStyle style;
  style.alignment = fe::TextAnchor::UpperLeft;
  style.fontSize = 20;
  style.textColor = {1, 1, 1, 1};
  fe::gui::Label({10, 10, 100, 20}, LabelFor(deltaTime), style);
}

FE_REGISTER(ShowFPS) { t.Field("shown", &ShowFPS::shown); }
