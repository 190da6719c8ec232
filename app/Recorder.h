#pragma once
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/host/MessageQueue.h"

namespace fitgame {

// A run's inputs, one JSON object a line, each with the game time and frame
// at which it took effect:
//   {"type":"start","version":2,"seed":1,"fps":60,"scene":"S1_OlympicStadium"}
//   {"type":"message","t":1.5,"frame":90,"inFrame":true,"object":"","operation":"ReceiveData","text":"{...}"}
//   {"type":"input","t":2.0,"frame":120,"line":"@click CanvasMain/buttonStart"}
//   {"type":"end","t":60.0,"frame":3600}
// A message with "inFrame" was delivered by the message phase of that frame;
// one without it between frames, before the next frame began (a headless
// protocol line, or any message of a version 1 record).
// Every line is flushed at once: a run that crashes keeps what it recorded.
class Recorder {
 public:
  // False (logged) when the file cannot be written.
  bool Open(const std::string& path, const nlohmann::ordered_json& header);
  void Message(double t, long frame, bool inFrame, const fe::HostMessage& m);
  void Input(double t, long frame, const std::string& line);
  void End(double t, long frame);
  bool isOpen() const { return out_.is_open(); }

 private:
  void write(const nlohmann::ordered_json& j);
  std::ofstream out_;
  std::string path_;
  bool ended_ = false;
};

// A person's input from a device as the protocol line that does the same
// ("@key Escape", "@axis Horizontal -1", "@press P", "@release P",
// "@click P", "@gui Caption"), so a replay feeds it in through the protocol.
std::string InputLine(const fe::UserInput& in);

struct ReplayEntry {
  enum class Kind { Message, Input, End };
  Kind kind = Kind::Message;
  double t = 0;
  long frame = 0;
  bool inFrame = false;  // a message for the message phase of its frame
  fe::HostMessage message;
  std::string line;
};

struct ReplayFile {
  std::optional<uint64_t> seed;
  std::optional<double> fps;
  std::optional<std::string> scene;
  std::vector<ReplayEntry> entries;  // in file order; End last when present
  bool sawStart = false;             // a second start line is refused
  std::string refused;               // why the whole file is refused (a newer record), or empty
};

// The record versions this build writes (the newest) and reads.
inline constexpr int kRecordVersion = 2;
inline constexpr int kOldestRecordVersion = 1;

// A record line longer than this is skipped whole (a reading is far shorter).
inline constexpr size_t kMaxRecordLineBytes = 1u << 20;

// Reads a recording. A line that is not a well-formed entry is logged with
// its line number and skipped; the rest still plays. Nullopt when the file
// cannot be read at all, or is refused whole (a record of a newer version):
// logged, and `why` says it.
std::optional<ReplayFile> LoadReplay(const std::string& path, std::string* why = nullptr);
// Parses one line (exposed for tests); the error names what is wrong.
std::optional<ReplayEntry> ParseReplayLine(const std::string& line, std::string& error, ReplayFile* header);

// Feeds a recording back in, in file order: an entry that took effect between
// frames when the game time reaches its time; a message of a frame's message
// phase just before the frame whose time is its time (`next`).
class ReplayPlayer {
 public:
  explicit ReplayPlayer(ReplayFile file) : file_(std::move(file)) {}
  void FeedDue(double now, double next, const std::function<void(const ReplayEntry&)>& apply);
  // Every entry fed and the recorded run's last frame reached.
  bool finished(long frame) const;
  const ReplayFile& file() const { return file_; }

 private:
  ReplayFile file_;
  size_t next_ = 0;
};

}  // namespace fitgame
