/*
 * Fills one extra row on the rank page for the ghost being raced. Build runs from both OnEnable
 * and Start, looks the racing ghost up afresh, and sets the row's visibility and the page's height
 * before it writes anything. The texts go through a RankPage::RankItem, while the place is worked
 * out from the page's rankListDatas, so the place counts only the finishers already in that list
 * when Build runs.
 */
#include "game/course/GhostRankRow.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/course/Ghost.h"
#include "game/host/PlayerData.h"
#include "game/workout/RankPage.h"

namespace {

Ghost* RacedGhost() {
  for (fe::SceneObject* o : fe::World::Get().activeScene().AllObjects())
    if (auto* g = o->GetComponent<Ghost>(); g && g->racing()) return g;
  return nullptr;
}

}  // namespace

std::string GhostRankRow::LocalDate(const std::string& utc) {
  std::tm tm{};
  int y, mo, d, h, mi, s;
  char z = 0;
  // All seven conversions must succeed and the last must read Z, so fractional seconds or a
  // numeric offset give the text back unchanged.
  if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 || z != 'Z') return utc;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm reads the fields as UTC, and localtime_r then moves them to the local zone, which can
  // change the day: 20:00Z on 2027-01-04 is 2027-01-05 at UTC+8.
  const std::time_t t = timegm(&tm);
  std::tm local{};
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &local)) return utc;
  return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void GhostRankRow::Awake() {
  // Build adds to this stored height rather than to the current one, so repeated builds don't grow
  // the page again: 400 gives 439 each time.
  if (auto* rect = GetComponent<fe::RectTransform>()) baseHeight_ = rect->size.y;
}

void GhostRankRow::OnEnable() { Build(); }
void GhostRankRow::Start() { Build(); }

void GhostRankRow::Build() {
  const Ghost* ghost = RacedGhost();
  const auto* page = GetComponent<RankPage>();
  if (row) row->SetActive(ghost != nullptr);
  if (auto* rect = GetComponent<fe::RectTransform>(); rect && baseHeight_ >= 0)
    rect->size.y = baseHeight_ + (ghost ? rowHeight : 0);
  if (!ghost || !row || !page) return;

  const GhostReplay& replay = ghost->replay();
  // A finished ghost is credited with the course target instead of its overshoot: 5060 m on a 5000
  // m course shows 5.0, not 5.1, and the speed follows from the same figure.
  const int target = PlayerData::sceneInfo ? PlayerData::sceneInfo->pointDistance : 0;
  const float km =
      static_cast<float>(ghost->finishedWorkout() && target > 0 ? target : replay.finalDistance()) / 1000.f;
  const float minutes = static_cast<float>(replay.duration() / 60.0);
  RankPage::RankData data;
  data.ID = LocalDate(ghost->startedUtc());
  data.speed = fmt::format("{:.1f}", RankPage::RowSpeed(km, minutes));
  data.dis = fmt::format("{:.1f}", km);
  data.time = fmt::format("{:.1f}", minutes);
  RankPage::RankItem item(*page, row.get(), data);

  // Its place among the page's finishers; a ghost that never finished has
  // none. Against the user by their real times (the page's first row carries
  // a random offset), against the computer runners by the times shown.
  int place = 1;
  const auto userSeconds = PlayerData::stageBean ? ParseInt(PlayerData::stageBean->elapsedTime) : std::nullopt;
  const auto& rows = page->rankListDatas;
  if (!rows.empty() && userSeconds && *userSeconds <= replay.duration()) ++place;
  // Row 0 is the user, already counted above, so this starts at 1. Ties go against the ghost, and
  // the small tolerance keeps float rounding from breaking them.
  for (size_t i = 1; i < rows.size(); ++i)
    if (std::strtof(rows[i].time.c_str(), nullptr) <= minutes + 1e-4f) ++place;
  if (auto* label = row->FindChild("Place"))
    if (auto* text = label->GetComponent<fe::Text>())
      text->text = ghost->finishedWorkout() ? std::to_string(place) : "-";
}

FE_REGISTER(GhostRankRow) { t.Field("row", &GhostRankRow::row).Field("rowHeight", &GhostRankRow::rowHeight); }
