/*
 * Builds spoken Chinese as a text and a list of clips, with Add extending both so that they stay
 * in step. NumberSpeech words one number, SplitSpeech sets numbers into the announcement, and
 * KmSplits finds the kilometre and its time from successive readings.
 */
#include "game/training/SplitSpeech.h"

namespace {

const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

void Add(Speech& s, const char* word, const std::string& clip) {
  s.text += word;
  s.clips.push_back(clip);
}

void Digit(Speech& s, int d) { Add(s, kDigits[d], "say_" + std::to_string(d)); }

void Append(Speech& s, const Speech& more) {
  s.text += more.text;
  s.clips.insert(s.clips.end(), more.clips.begin(), more.clips.end());
}

}  // namespace

Speech NumberSpeech(int n) {
  Speech s;
  // A number out of range is said as zero.
  if (n < 0 || n > 9999) n = 0;
  if (n == 2) {
    Add(s, "两", "say_liang");
    return s;
  }
  if (n < 10) {
    Digit(s, n);
    return s;
  }
  const int thousands = n / 1000, hundreds = n / 100 % 10, tens = n / 10 % 10, ones = n % 10;
  bool gap = false;  // a zero place between two said ones is said once as 零
  bool said = false;
  // A zero place marks a gap only after something was said, and the next nonzero digit speaks it.
  // So 1005, with two zero places, is 一千零五.
  auto place = [&](int d, const char* word, const char* clip) {
    if (d == 0) {
      gap = said;
      return;
    }
    if (gap) Digit(s, 0);
    gap = false;
    Digit(s, d);
    Add(s, word, clip);
    said = true;
  };
  place(thousands, "千", "say_1000");
  place(hundreds, "百", "say_100");
  if (n < 20) {
    // 十二, not 一十二
    Add(s, "十", "say_10");
    said = true;
  } else {
    place(tens, "十", "say_10");
  }
  // With no ones a pending gap is dropped: 1200 is 一千二百.
  if (ones) {
    if (gap) Digit(s, 0);
    Digit(s, ones);
  }
  return s;
}

Speech SplitSpeech(int km, int seconds) {
  Speech s = NumberSpeech(km);
  Add(s, "公里", "say_km");
  Add(s, "，", "say_pause");
  Add(s, "用时", "say_took");
  if (seconds < 0) seconds = 0;
  const int minutes = seconds / 60, rest = seconds % 60;
  if (minutes > 0) {
    Append(s, NumberSpeech(minutes));
    Add(s, "分", "say_min");
  }
  // Even minutes leave the seconds out, 300 giving 五分, but a time of 0 is still said as 零秒.
  if (rest > 0 || minutes == 0) {
    Append(s, NumberSpeech(rest));
    Add(s, "秒", "say_sec");
  }
  return s;
}

const std::vector<std::string>& SpeechClips() {
  // A clip name newly passed to Add needs its entry here too.
  static const std::vector<std::string> clips = {
      "say_0",  "say_1",   "say_2",    "say_3",     "say_4",  "say_5",     "say_6",    "say_7",   "say_8",  "say_9",
      "say_10", "say_100", "say_1000", "say_liang", "say_km", "say_pause", "say_took", "say_min", "say_sec"};
  return clips;
}

std::optional<KmSplits::Split> KmSplits::Feed(int distance, int elapsed) {
  // A new run starts its count again.
  if (distance < lastDistance_) *this = KmSplits();
  lastDistance_ = distance;
  const int km = distance / 1000;
  // A jump over several kilometres gives one split: 900 m and then 3100 m reports kilometre 3,
  // with all the time since the last split.
  if (km <= km_) return std::nullopt;
  const Split split{km, elapsed - lastKmAt_};
  km_ = km;
  lastKmAt_ = elapsed;
  return split;
}
