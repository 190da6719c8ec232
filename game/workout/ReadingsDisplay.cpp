/*
 * Turns one reading into captioned label texts: speed gets one decimal, the other values keep the
 * reading's own text, and an empty heart rate becomes "--" without a unit.
 */
#include "game/workout/ReadingsDisplay.h"

#include "game/workout/ReadingFormat.h"
#include "game/workout/ScreenShow.h"

void ReadingsDisplay::ShowReading(const StageBean& r, const std::string& timeText) const {
  using screen::SetText;
  SetText(TextTime, timeText);
  SetText(TextSpeed, "速度：" + FormatOneDecimal(r.speed) + "km/h");
  SetText(TextSlope, "燃脂：" + TextOf(r.expendedEnergy) + "卡");
  SetText(TextDistance, "路程：" + TextOf(r.distance) + "m");
  SetText(TextHeartRate, "心率：" + (TextOf(r.heartRate).empty() ? std::string("--") : TextOf(r.heartRate) + "次/分"));
}
