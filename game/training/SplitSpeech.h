#pragma once
#include <optional>
#include <string>
#include <vector>

// The kilometre announcement, "一公里，用时五分十二秒": its text and the
// clips it is said with (words of the content's audio folder, each spoken
// once when the content is made, so any split can be said).
struct Speech {
  std::string text;
  std::vector<std::string> clips;
};

// A whole number from 0 to 9999 in Chinese words ("两" for a lone 2).
Speech NumberSpeech(int n);
Speech SplitSpeech(int km, int seconds);

// Each clip name SplitSpeech may use, for the content generator's check.
const std::vector<std::string>& SpeechClips();

// Notices each whole kilometre a run passes, from its readings.
class KmSplits {
 public:
  struct Split {
    int km;
    int seconds;
  };
  // The reading's distance (m) and time (s); the kilometre passed now, if one was.
  std::optional<Split> Feed(int distance, int elapsed);

 private:
  int km_ = 0;
  int lastKmAt_ = 0;
  int lastDistance_ = 0;
};
