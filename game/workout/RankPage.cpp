/*
 * Builds the results table from the scene's distance, the last reading's elapsed time and the
 * user's name, all held in PlayerData. InitData first fills rankListDatas, then binds one RankItem
 * to each row object that exists, and each item keeps its own copy of the row's values. Both
 * OnEnable and Start rebuild the table, so its random names and times are drawn afresh on each
 * run.
 */
#include "game/workout/RankPage.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistration.h"
#include "game/host/ExtString.h"
#include "game/host/PlayerData.h"

namespace {

// 105 personal names: 65 of three characters, 40 of two, all different.
constexpr const char* kRobotNames =
    "张伟明,王秀英,李建国,王芳,李娜,刘晓燕,陈志强,杨丽华,张敏,刘洋,赵海涛,黄美玲,周文博,陈静,杨帆,吴晓峰,徐建华,孙丽娜,"
    "赵磊,黄勇,胡志刚,朱晓明,高云飞,周杰,吴琳,林雅婷,何俊杰,郭春燕,徐涛,孙浩,马振宇,罗思琪,梁家豪,胡斌,朱丹,宋佳怡,"
    "郑浩然,谢雨欣,高峰,林鑫,韩子轩,唐梦瑶,冯宇航,何平,郭亮,于欣怡,董天宇,萧若曦,马超,罗颖,程博文,曹晓丽,袁志远,梁爽,"
    "宋波,邓雪梅,许嘉诚,傅思远,郑凯,谢婷,沈佳琪,曾国平,彭丽君,韩冰,唐宁,吕明轩,苏晓彤,卢俊豪,冯雪,于洁,蒋文静,蔡雨桐,"
    "贾立新,董鹏,程昊,丁海燕,魏子涵,薛春华,曹阳,袁媛,叶思彤,阎建军,余晨曦,邓超,许诺,潘永刚,杜雅琴,戴一鸣,沈冰,彭宇,"
    "夏雨婷,钟国华,汪小龙,吕青,苏畅,田秋月,任志华,姜雨晴,卢伟,蒋欣,范文涛,方嘉欣,石永强,姚佳慧,谭振华";

std::string F1(float v) { return fmt::format("{:.1f}", v); }

// Turns a failed lookup into a log line and null, so one missing label does not stop the row's
// other labels from being filled.
fe::Text* LabelBelow(const RankPage& page, fe::SceneObject* go, const char* name) {
  try {
    return ExtString::Binding<fe::Text>(go, name);
  } catch (const ExtStringError& e) {
    fe::log::Fromf(page, "row {} has no {}: {}", go->path(), name, e.what());
    return nullptr;
  }
}

void Write(const fe::Ref<fe::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

RankPage::RankItem::RankItem(const RankPage& page, fe::SceneObject* rowObject, const RankData& data)
    : go(rowObject), rankData(data) {
  if (!rowObject) return;
  textID = LabelBelow(page, rowObject, "TextID");
  textSpeed = LabelBelow(page, rowObject, "TextSpeed");
  textDis = LabelBelow(page, rowObject, "TextDis");
  textTime = LabelBelow(page, rowObject, "TextTime");
  Write(textID, rankData.ID);
  Write(textSpeed, rankData.speed + "km/h");
  Write(textDis, rankData.dis + "km");
  Write(textTime, rankData.time + "min");
}

RankPage::RankPage() : nameStr(kRobotNames) {}

void RankPage::OnEnable() { InitData(); }

void RankPage::Start() {
  names = ExtString::Split(nameStr, ",");
  InitData();
}

float RankPage::RowSpeed(float km, float minutes) {
  // Shown as 0.0km/h rather than inf or nan.
  if (minutes == 0.f) return 0.f;
  return km / minutes * 60.f;
}

void RankPage::InitData() {
  // Split again for every build, because the draw below erases each name it takes to keep it from
  // appearing twice in one table.
  names = ExtString::Split(nameStr, ",");

  const auto& info = PlayerData::sceneInfo;
  const auto& reading = PlayerData::stageBean;
  const auto& user = PlayerData::userData;
  const float km = static_cast<float>(info ? info->pointDistance : 0) / 1000.f;
  const int seconds = reading ? ParseInt(reading->elapsedTime).value_or(0) : 0;
  float minutes = static_cast<float>(seconds) / 60.f;

  auto& rng = fe::Random::Engine();
  rankListDatas.clear();
  for (int row = 0; row < kRowCount; ++row) {
    std::string name;
    if (!names.empty()) {
      // The upper bound is exclusive, so the list's last name is never drawn.
      const int pick = rng.Range(0, static_cast<int>(names.size()) - 1);
      name = names[static_cast<size_t>(pick)];
      names.erase(names.begin() + pick);
    }
    // The minutes add up from row to row while the distance stays the same, so times never fall
    // going down: 5 km in 30.0 min gives 10.0 km/h, in 30.4 min 9.9.
    minutes += rng.Range(0.f, 0.4f);
    rankListDatas.push_back({name, F1(RowSpeed(km, minutes)), F1(km), F1(minutes)});
  }
  // Replaces the name drawn for the first row; without user data that name is empty.
  rankListDatas[0].ID = user ? TextOf(user->userName) : std::string();

  rankItemDatas.clear();
  for (int row = 0; row < kRowCount; ++row) {
    fe::SceneObject* go =
        row < static_cast<int>(rankListGos.size()) ? rankListGos[static_cast<size_t>(row)].get() : nullptr;
    if (!go) {
      fe::log::Fromf(*this, "row {} is missing, it stays empty", row + 1);
      continue;
    }
    // A skipped row adds no item, so positions in rankItemDatas match row numbers only when no row
    // object is missing.
    rankItemDatas.emplace_back(*this, go, rankListDatas[static_cast<size_t>(row)]);
  }
}

FE_REGISTER(RankPage) {
  t.Field("rankListGos", &RankPage::rankListGos);
  t.Method("InitData", &RankPage::InitData);
}
