#pragma once
#include "engine/core/Component.h"

// The picture of the course on the workout screen. The course's mini map
// (MiniMap) implements it, so the screen links it without knowing the course
// subsystem.
class CourseMap : public fe::Component {
 public:
  // Chooses and shows the current scene's picture.
  virtual void UpDateMap() = 0;
};
