#include "app/Recorder.h"

#include <charconv>
#include <cmath>

#include "app/LineSource.h"
#include "app/RunLimits.h"
#include "engine/core/Log.h"
#include "engine/scene/PlainName.h"

namespace fitgame {

using ojson = nlohmann::ordered_json;

// An existing file is emptied, and the header becomes the first line. After a failure the stream
// stays closed, so later calls write nothing and callers need not check.
bool Recorder::Open(const std::string& path, const ojson& header) {
  path_ = path;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    fe::log::Line("record: cannot write " + path + "; not recording");
    return false;
  }
  write(header);
  return true;
}

void Recorder::write(const ojson& j) {
  if (!out_.is_open() || ended_) return;
  // Replace, not throw, on invalid UTF-8: a host may send any bytes and the
  // record must still hold the message.
  out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

void Recorder::Message(double t, long frame, bool inFrame, const fe::HostMessage& m) {
  ojson j;
  j["type"] = "message";
  j["t"] = t;
  j["frame"] = frame;
  // Written when true and left out otherwise; the reader takes a missing member as false.
  if (inFrame) j["inFrame"] = true;
  j["object"] = m.object;
  j["operation"] = m.operation;
  j["text"] = m.text;
  write(j);
}

void Recorder::Input(double t, long frame, const std::string& line) {
  ojson j;
  j["type"] = "input";
  j["t"] = t;
  j["frame"] = frame;
  j["line"] = line;
  write(j);
}

void Recorder::End(double t, long frame) {
  ojson j;
  j["type"] = "end";
  j["t"] = t;
  j["frame"] = frame;
  write(j);
  // Set after the end line is written, because write drops everything once this is true.
  ended_ = true;
  out_.close();
}

std::string InputLine(const fe::UserInput& in) {
  using Kind = fe::UserInput::Kind;
  switch (in.kind) {
    case Kind::Key:
      return "@key " + in.name;
    case Kind::Axis: {
      // Shortest text that reads back as the same float.
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, in.value);
      // to_chars adds no terminating NUL, so the text is taken from buf up to r.ptr.
      return "@axis " + in.name + " " + std::string(buf, r.ptr);
    }
    case Kind::PointerDown:
      return "@press " + in.name;
    case Kind::PointerUp:
      return "@release " + in.name;
    case Kind::Click:
      return "@click " + in.name;
    case Kind::GuiPress:
      return "@gui " + in.name;
  }
  return {};
}

namespace {

// On failure out keeps its old value and error names the member.
bool TextMember(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) {
    error = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<ReplayEntry> ParseReplayLine(const std::string& line, std::string& error, ReplayFile* header) {
  auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  std::string type;
  if (!TextMember(j, "type", type, error)) return std::nullopt;
  if (type == "start") {
    error.clear();
    if (!header) return std::nullopt;
    if (header->sawStart) {
      error = "a second start line; the first one stands";
      return std::nullopt;
    }
    header->sawStart = true;
    // A newer record may mean what this build would read otherwise: refused
    // whole rather than played wrongly.
    if (auto v = j.find("version"); v != j.end()) {
      if (!v->is_number_integer() || v->get<long long>() < kOldestRecordVersion ||
          v->get<long long>() > kRecordVersion) {
        header->refused = fmt::format("a record of version {}; this build reads versions {} to {}", v->dump(),
                                      kOldestRecordVersion, kRecordVersion);
        error = header->refused;
        return std::nullopt;
      }
    }
    // A bad setting is named, and the run goes on with what the command line
    // (or the default) gives.
    std::vector<std::string> bad;
    if (auto s = j.find("seed"); s != j.end()) {
      if (s->is_number_unsigned())
        header->seed = s->get<uint64_t>();
      else
        bad.push_back("\"seed\" is not a whole number >= 0");
    }
    if (auto f = j.find("fps"); f != j.end()) {
      if (f->is_number() && f->get<double>() >= kMinFps && f->get<double>() <= kMaxFps)
        header->fps = f->get<double>();
      else
        bad.push_back("\"fps\" is not a number from 1 to 1000");
    }
    if (auto sc = j.find("scene"); sc != j.end() && sc->is_string()) {
      // A record comes from anywhere: its scene is a name in the content
      // folder or a build index, never a path.
      const std::string name = sc->get<std::string>();
      if (fe::IsPlainName(name))
        header->scene = name;
      else
        bad.push_back("\"scene\" is not a plain scene name");
    }
    for (const auto& b : bad) error += (error.empty() ? "" : "; ") + b;
    if (!error.empty()) error += "; the command line's value or the default is used";
    return std::nullopt;
  }
  ReplayEntry e;
  auto t = j.find("t");
  if (t == j.end() || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0 ||
      t->get<double>() > kMaxRunSeconds) {
    error = fmt::format("\"t\" must be a game time from 0 to {:g} s", kMaxRunSeconds);
    return std::nullopt;
  }
  e.t = t->get<double>();
  if (auto f = j.find("frame"); f != j.end()) {
    if (!f->is_number_integer() || f->get<long long>() < 0 || f->get<long long>() > kMaxRunFrames) {
      error = "\"frame\" must be a whole number from 0 to " + std::to_string(kMaxRunFrames);
      return std::nullopt;
    }
    e.frame = f->get<long>();
  }
  if (type == "message") {
    e.kind = ReplayEntry::Kind::Message;
    if (!TextMember(j, "operation", e.message.operation, error) || !TextMember(j, "text", e.message.text, error))
      return std::nullopt;
    if (e.message.operation.empty()) {
      error = "\"operation\" is empty";
      return std::nullopt;
    }
    if (j.contains("object") && !TextMember(j, "object", e.message.object, error)) return std::nullopt;
    if (auto f = j.find("inFrame"); f != j.end()) {
      if (!f->is_boolean()) {
        error = "\"inFrame\" must be true or false";
        return std::nullopt;
      }
      e.inFrame = f->get<bool>();
    }
  } else if (type == "input") {
    e.kind = ReplayEntry::Kind::Input;
    if (!TextMember(j, "line", e.line, error)) return std::nullopt;
  } else if (type == "end") {
    e.kind = ReplayEntry::Kind::End;
  } else {
    error = "unknown type \"" + type + "\"";
    return std::nullopt;
  }
  return e;
}

std::optional<ReplayFile> LoadReplay(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fe::log::Line("replay: cannot read " + path);
    if (why) *why = "cannot open it";
    return std::nullopt;
  }
  ReplayFile file;
  long number = 0;
  bool ended = false;
  double lastT = 0;
  auto take = [&](std::string line) {
    ++number;
    if (!file.refused.empty()) return;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    std::string error;
    std::optional<ReplayEntry> e;
    // JSON stops reading at a NUL: what follows it would pass unseen.
    if (line.find('\0') != std::string::npos)
      error = "a NUL byte in the line";
    else
      e = ParseReplayLine(line, error, &file);
    if (!file.refused.empty()) {
      fe::log::Linef("replay: {} line {}: {}; not played", path, number, file.refused);
      return;
    }
    if (!e) {
      if (!error.empty()) fe::log::Linef("replay: {} line {}: {}; skipped", path, number, error);
      return;
    }
    if (ended) {
      fe::log::Linef("replay: {} line {}: after the end of the run; skipped", path, number);
      return;
    }
    if (e->t + 1e-9 < lastT)
      fe::log::Linef("replay: {} line {}: its time {} is before the line above's {}; it is fed at once", path, number,
                     e->t, lastT);
    lastT = std::max(lastT, e->t);
    if (e->kind == ReplayEntry::Kind::End) ended = true;
    file.entries.push_back(std::move(*e));
  };
  // Lines are bounded as protocol lines are: a huge line is skipped whole
  // without being held in memory.
  LineSplitter splitter(kMaxRecordLineBytes);
  char buf[65536];
  while (file.refused.empty() && (in.read(buf, sizeof buf) || in.gcount() > 0))
    splitter.Feed(buf, static_cast<size_t>(in.gcount()), take, [&](size_t bytes) {
      ++number;
      fe::log::Linef("replay: {} line {}: a line of {} bytes is longer than {}; skipped", path, number, bytes,
                     kMaxRecordLineBytes);
    });
  if (splitter.HasPartial()) {
    // The last line without its newline: a run cut off while recording.
    std::string rest = splitter.TakePartial();
    if (!rest.empty()) take(std::move(rest));
  }
  if (!file.refused.empty()) {
    if (why) *why = file.refused;
    return std::nullopt;
  }
  return file;
}

// Stops at the first entry not yet due, so a later entry never overtakes an earlier one. With now
// 1.5 and next 1.517, an inFrame message timed 1.517 is fed in this call, while an entry without
// inFrame at that time waits until now gets there.
void ReplayPlayer::FeedDue(double now, double next, const std::function<void(const ReplayEntry&)>& apply) {
  // The recorded times and ours come from the same fixed steps; the margin
  // only absorbs the last digit of a printed double.
  auto due = [&](const ReplayEntry& e) { return e.t <= (e.inFrame ? next : now) + 1e-7; };
  while (next_ < file_.entries.size() && due(file_.entries[next_])) {
    // The index moves on before apply runs, so the entry counts as fed whatever apply does.
    const ReplayEntry& e = file_.entries[next_++];
    if (e.kind != ReplayEntry::Kind::End) apply(e);
  }
}

// With three entries, the last an end at frame 3600, next_ must be at least 2 and frame at least
// 3600. Without an end the run is finished once all entries are fed, at once for an empty
// recording.
bool ReplayPlayer::finished(long frame) const {
  const auto& entries = file_.entries;
  // With an end: everything before it fed and its frame reached (the end
  // itself is due only as a further frame would begin, which it must not).
  if (!entries.empty() && entries.back().kind == ReplayEntry::Kind::End)
    return next_ + 1 >= entries.size() && frame >= entries.back().frame;
  return next_ >= entries.size();
}

}  // namespace fitgame
