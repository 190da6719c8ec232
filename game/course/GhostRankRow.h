#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The ghost's row on the rank page, beside the page's eight: named after the
// date of the workout it replays, with that workout's speed, distance and
// time, and the place it would take among the rows above. Hidden when no
// ghost raced. It sits on the page's object, after the page, so it writes
// each time the page builds.
class GhostRankRow : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> row;  // a row like the page's (Place, TextID, TextSpeed, TextDis, TextTime)
  float rowHeight = 39;          // the page grows by this while the row shows

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // "2027-01-04T11:29:25Z" as the date it was where the game runs
  // ("2027-01-04"); a text that is no such time is shown as it is.
  static std::string LocalDate(const std::string& utc);

 private:
  float baseHeight_ = -1;
  void Build();
};
