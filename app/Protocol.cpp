/*
 * Turns one line of text into either a game message or an @ command and carries it out on the
 * session. ParseProtocolLine does the splitting and touches no session; Handle and
 * RunRecordedInput act on the kind it returns. Messages go into the session's queue, while
 * commands pass through one chain of comparisons in command. There, user inputs are recorded and
 * then applied, inspections write an answer to the session's output, and pacing comes back as a
 * Result that the caller must carry out. A refused line is logged and the run goes on.
 */
#include "app/Protocol.h"

#include <fmt/format.h>

#include <cmath>

#include "app/GameSession.h"
#include "app/RunLimits.h"
#include "app/TextNumber.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Widgets.h"

namespace fitgame {
namespace {

// Takes 1 to 128 bytes of ASCII letters, digits and underscore, with no digit in front. The
// spelled-out ranges keep the answer independent of the locale and refuse every byte of a
// multi-byte character.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || s.size() > 128) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!alpha && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::string Shorten(const std::string& s) { return ShowLine(s, 77); }

// A tiny negative such as -0.0004 prints as "-0.000"; dropping that sign keeps answers from
// differing over which side of zero a value fell on.
std::string Fixed3(float v) {
  std::string s = fmt::format("{:.3f}", v);
  return s == "-0.000" ? "0.000" : s;
}

}  // namespace

ProtocolLine ParseProtocolLine(const std::string& raw) {
  ProtocolLine l;
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Returns the default kind, Skip. This comes before the UTF-8 check, so a # line may hold any
  // bytes. The # must be the first character: " # x" goes on and ends as Bad.
  if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') return l;
  if (!fe::utf8::IsValid(line)) {
    l.kind = ProtocolLine::Kind::Bad;
    l.reason = "not UTF-8";
    return l;
  }
  // The first space alone splits the line, so further spaces stay in the text: "Go  a" gives " a".
  // A tab does not split; "Go<tab>a" fails as an identifier.
  const size_t sp = line.find(' ');
  const std::string head = line.substr(0, sp);
  const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
  // After a leading space head is empty; head[0] is then the string's terminating NUL, and the
  // line falls through to the identifier check, which refuses it.
  if (head[0] == '@') {
    l.kind = ProtocolLine::Kind::Command;
    l.command = head.substr(1);
    l.argument = rest;
    return l;
  }
  // The last colon counts, so an object path may itself hold colons: "A:B:Go hi" gives object
  // "A:B", operation "Go" and text "hi". Without a colon the object stays empty.
  const size_t colon = head.rfind(':');
  l.operation = colon == std::string::npos ? head : head.substr(colon + 1);
  if (colon != std::string::npos) l.object = head.substr(0, colon);
  // ":Go" is refused rather than read as a message without an object.
  if (!IsIdentifier(l.operation) || (colon != std::string::npos && l.object.empty())) {
    l.kind = ProtocolLine::Kind::Bad;
    l.reason = "expected <Operation> <text> or <ObjectPath>:<Operation> <text>";
    return l;
  }
  l.kind = ProtocolLine::Kind::Message;
  l.text = rest;
  return l;
}

void Protocol::bad(const std::string& where, const std::string& why) {
  fe::log::Line("protocol: " + (where.empty() ? std::string() : where + ": ") + why);
}

Protocol::Result Protocol::Handle(const std::string& line, const std::string& where, bool immediate) {
  ProtocolLine l = ParseProtocolLine(line);
  switch (l.kind) {
    case ProtocolLine::Kind::Skip:
      return {};
    case ProtocolLine::Kind::Bad:
      bad(where, "line does not fit the protocol (" + l.reason + "): " + Shorten(line) + "; skipped");
      return {};
    case ProtocolLine::Kind::Message:
      session_.messages().Post({l.object, l.operation, l.text});
      // Delivering here lets the next line already see what the message did; otherwise it stays
      // queued.
      if (immediate) session_.DeliverPending();
      return {};
    case ProtocolLine::Kind::Command:
      return command(l, where, true);
  }
  return {};
}

void Protocol::RunRecordedInput(const std::string& line) {
  ProtocolLine l = ParseProtocolLine(line);
  // Recorded again when this run records too: a replay re-recorded keeps
  // the person's inputs.
  if (l.kind == ProtocolLine::Kind::Command) command(l, "replay", true);
}

// The session's end is checked once at the bottom. Commands that return early, for a missing
// argument or a malformed @axis, skip that check; @frames and @seconds reach it even when their
// argument was refused.
Protocol::Result Protocol::command(const ProtocolLine& l, const std::string& where, bool record) {
  Result r;
  const std::string& c = l.command;
  const std::string& arg = l.argument;
  fe::World& world = session_.world();
  LineOutput& out = session_.output();
  // Rebuilt from the parsed parts, since this is the text that goes into the record: "@quit " with
  // a trailing space is recorded as "@quit".
  const std::string line = "@" + c + (arg.empty() ? "" : " " + arg);
  auto needArg = [&](const char* what) {
    if (!arg.empty()) return true;
    bad(where, "@" + c + " needs " + what + "; skipped");
    return false;
  };
  auto findObject = [&]() -> fe::SceneObject* {
    // A missing object is answered on the output, not in the log, so whoever sent the line gets a
    // reply.
    fe::SceneObject* o = world.activeScene().FindPath(arg);
    if (!o) out.Write("missing " + OneLine(arg));
    return o;
  };
  // A user's input: it takes effect now and goes into the record.
  auto input = [&] {
    if (record) session_.RecordInput(line);
  };

  if (c == "frames") {
    long n = 0;
    if (!ParseWhole(arg, n) || n < 0 || n > kMaxRunFrames)
      bad(where, "@frames needs a whole number of frames from 0 to " + std::to_string(kMaxRunFrames) + ", got \"" +
                     Shorten(arg) + "\"; skipped");
    else
      r.runFrames = n;
  } else if (c == "seconds") {
    double s = 0;
    if (!ParseFinite(arg, s) || s < 0 || s > kMaxRunSeconds)
      bad(where, "@seconds needs a number of seconds from 0 to " + fmt::format("{:g}", kMaxRunSeconds) + ", got \"" +
                     Shorten(arg) + "\"; skipped");
    else
      r.runSeconds = s;
  } else if (c == "click") {
    if (!needArg("an object path")) return r;
    // Recorded before the lookup, so a click on a missing object is in the record too and a replay
    // meets the same miss.
    input();
    if (auto* o = findObject()) {
      auto* b = o->GetComponent<fe::Button>();
      if (!b)
        bad(where, "@click " + arg + ": no button there");
      else if (!b->Click())
        bad(where, "@click " + arg + ": the button is not active or not interactable");
    }
  } else if (c == "press" || c == "release") {
    if (!needArg("an object path")) return r;
    input();
    if (auto* o = findObject()) {
      auto* h = o->GetComponent<fe::PointerHandler>();
      if (!h)
        bad(where, "@" + c + " " + arg + ": no pointer handler there");
      else if (c == "press")
        h->PointerDown();
      else
        h->PointerUp();
    }
  } else if (c == "key") {
    if (!needArg("a key name")) return r;
    input();
    world.input().PressKey(arg);
  } else if (c == "axis") {
    const size_t sp = arg.find(' ');
    double v = 0;
    // Checked before input(), which keeps malformed lines out of the record. "Horizontal -1"
    // splits into the name "Horizontal" and -1; sp == 0 would mean an empty name.
    if (sp == std::string::npos || sp == 0 || !ParseFinite(arg.substr(sp + 1), v)) {
      bad(where, "@axis needs NAME VALUE, got \"" + Shorten(arg) + "\"; skipped");
      return r;
    }
    input();
    world.input().SetAxis(arg.substr(0, sp), static_cast<float>(v));
  } else if (c == "gui") {
    if (!needArg("a button caption")) return r;
    input();
    if (auto* gui = fe::GuiSystem::Of(world))
      gui->PressNext(arg);
    else
      bad(where, "@gui " + arg + ": this game has no immediate-mode GUI; skipped");
  } else if (c == "quit") {
    input();
    world.app().Quit();
  } else if (c == "text") {
    if (!needArg("an object path")) return r;
    if (auto* o = findObject()) {
      if (auto* t = o->GetComponent<fe::Text>())
        out.Write("text " + OneLine(arg) + " " + OneLine(t->text));
      else
        bad(where, "@text " + arg + ": no text label there");
    }
  } else if (c == "active") {
    if (!needArg("an object path")) return r;
    if (auto* o = findObject()) out.Write("active " + OneLine(arg) + (o->activeInHierarchy() ? " true" : " false"));
  } else if (c == "pos") {
    if (!needArg("an object path")) return r;
    if (auto* o = findObject()) {
      const glm::vec3 p = o->transform().position();
      out.Write("pos " + OneLine(arg) + " " + Fixed3(p.x) + " " + Fixed3(p.y) + " " + Fixed3(p.z));
    }
  } else {
    bad(where, "unknown command @" + Shorten(c) + "; skipped");
  }
  session_.CheckEnd();
  return r;
}

}  // namespace fitgame
