/*
 * Checks the announcement of a finished kilometre: its wording, the sound clips that speak it, and
 * the splitter that decides when one is due and how long the kilometre took. The last test looks
 * on disk for the sound files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/training/SplitSpeech.h"

TEST(SplitSpeech, SaysTheKilometreAndItsTimeInChinese) {
  // Minutes are not carried into hours: 3725 s is 62 min 5 s. A part that is zero is left out, as
  // in 300 s, unless both are, which reads as zero seconds. Two is 两 on its own but 二 within
  // twelve.
  const struct {
    int km, seconds;
    const char* text;
  } cases[] = {
      {1, 312, "一公里，用时五分十二秒"},       {2, 300, "两公里，用时五分"},
      {12, 45, "十二公里，用时四十五秒"},       {21, 3725, "二十一公里，用时六十二分五秒"},
      {105, 610, "一百零五公里，用时十分十秒"}, {110, 0, "一百一十公里，用时零秒"},
      {3, 1202, "三公里，用时二十分两秒"},
  };
  for (const auto& c : cases) {
    const Speech s = SplitSpeech(c.km, c.seconds);
    EXPECT_EQ(s.text, c.text) << c.km << " " << c.seconds;
    // Said with the words the content has, one clip a word.
    for (const auto& clip : s.clips)
      EXPECT_NE(std::find(SpeechClips().begin(), SpeechClips().end(), clip), SpeechClips().end()) << clip;
  }
  // 312 s is 5 min 12 s, and the 12 is put together from the clips for 10 and 2. The comma becomes
  // say_pause.
  EXPECT_EQ(SplitSpeech(1, 312).clips, (std::vector<std::string>{"say_1", "say_km", "say_pause", "say_took", "say_5",
                                                                 "say_min", "say_10", "say_2", "say_sec"}));
}

TEST(KmSplits, TellsEachWholeKilometreOnceWithTheTimeSinceTheLast) {
  KmSplits k;
  EXPECT_FALSE(k.Feed(400, 120));
  // The reading that passes the mark counts in full: 301 s at 1004 m, with nothing worked back to
  // 1000 m. The next split runs from there, 590 - 301 = 289.
  auto first = k.Feed(1004, 301);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->km, 1);
  EXPECT_EQ(first->seconds, 301);
  EXPECT_FALSE(k.Feed(1500, 450));
  auto second = k.Feed(2010, 590);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->km, 2);
  EXPECT_EQ(second->seconds, 289);
  // A new run's readings start again from 0.
  EXPECT_FALSE(k.Feed(10, 3));
  // Exactly 1000 m completes the kilometre, and its time counts from 0, not from the 3 s reading.
  auto fresh = k.Feed(1000, 280);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->km, 1);
  EXPECT_EQ(fresh->seconds, 280);
}

// Every cue the game plays has its sound in the content (made by
// scripts/gen_sounds.py), the split's words included.
TEST(SplitSpeech, EverySoundACueNamesIsInTheContent) {
  std::vector<std::string> names = SpeechClips();
  for (const char* n :
       {"countdown_3", "countdown_2", "countdown_1", "countdown_go", "step_beep", "km_chime", "finish", "powerup_speed",
        "powerup_slow", "powerup_light", "powerup_heavy", "powerup_shield", "powerup_ice"})
    names.emplace_back(n);
  for (const auto& n : names)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(FITGAME_CONTENT_DIR) / "audio" / (n + ".wav")))
        << n;
}
