#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/host/Records.h"

// The workout screen's live readings: the labels a reading from the machine
// fills. Any of them may be left empty in a scene.
class ReadingsDisplay {
 public:
  fe::Ref<fe::Text> TextTime;
  fe::Ref<fe::Text> TextSpeed;
  fe::Ref<fe::Text> TextSlope;
  fe::Ref<fe::Text> TextDistance;
  // An addition beside the labels above: the host's heart rate ("--" until
  // a reading carries one).
  fe::Ref<fe::Text> TextHeartRate;

 protected:
  // `timeText` is the reading's elapsed time as the screen writes it.
  void ShowReading(const StageBean& r, const std::string& timeText) const;
};
