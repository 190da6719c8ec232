#pragma once
#include <memory>
#include <optional>
#include <string>

// The JSON records of the host link. A text field that is absent holds no
// text (std::nullopt): it shows as the empty text and fails to parse.
using OptText = std::optional<std::string>;

// How deep a record's JSON may nest (unknown members included); deeper text
// is refused before anything walks it.
inline constexpr int kMaxRecordDepth = 256;

// The most bytes a record's text member keeps (a name, a reading as text): a
// longer one is cut at a whole character as it is decoded, with one log line,
// so no label or reading downstream ever holds more.
inline constexpr size_t kMaxRecordText = 256;

// One live reading of the machine.
struct StageBean {
  float speed = 0;  // km/h
  OptText distance;
  OptText elapsedTime;
  OptText slop;
  OptText expendedEnergy;
  OptText heartRate;
  OptText cadence;
  OptText resistance;
  OptText stepCount;
};

// The user's profile.
struct UserData {
  OptText userName;
  OptText sex;
  OptText machineTypeIndex;
};

// The course's target.
struct SceneInfo {
  bool endPoint = false;
  int pointDistance = 0;
  // Which earlier workout to race as a ghost ("best", "last" or an id);
  // absent: whatever the game was told before (see GhostChoice).
  OptText ghost;
};

// A steering command.
struct ControlData {
  OptText command;
};

// The text of an absent-or-present field, absent reading as empty.
inline const std::string& TextOf(const OptText& t) {
  static const std::string empty;
  return t ? *t : empty;
}

// A decimal integer as the readers parse it: optional sign, surrounding white
// space allowed, 32-bit signed range. Absent, empty or anything else: nullopt.
std::optional<int> ParseInt(const OptText& t);
std::optional<int> ParseInt(const std::string& t);
