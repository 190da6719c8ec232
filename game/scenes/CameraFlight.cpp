/*
 * Each frame moves an angle on by the frame's time and sets the object on its circle, facing the
 * centre.
 */
#include "game/scenes/CameraFlight.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"

void CameraFlight::Update() {
  // fmod keeps the angle within one turn, so it loses no precision as the time grows.
  angle_ = std::fmod(angle_ + degreesPerSecond * fe::Time::deltaTime(), 360.f);
  Place();
}

void CameraFlight::Place() {
  const float a = glm::radians(angle_);
  fe::Transform& tr = transform();
  tr.setPosition(centre + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius));
  tr.LookAt(centre);
}

FE_REGISTER(CameraFlight) {
  t.Field("centre", &CameraFlight::centre)
      .Field("radius", &CameraFlight::radius)
      .Field("height", &CameraFlight::height)
      .Field("degreesPerSecond", &CameraFlight::degreesPerSecond);
}
