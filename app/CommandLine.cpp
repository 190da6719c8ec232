/*
 * Turns the program's arguments into an Options value or a one-line error, and holds the help text
 * that describes them. Parsing is table driven: one map holds the options without a value, the
 * other pairs each valued option with a handler that checks the text and stores it in its Options
 * field. Handlers report by returning a string, where empty means accepted. Once every argument
 * has been read, rules that span several options are checked, and only then is the host default
 * for a replay applied. RunMode stops with exit code 2 on an error, so the options count only when
 * ok() holds.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "app/FileClash.h"
#include "app/RunLimits.h"
#include "app/TextNumber.h"
#include "engine/scene/PlainName.h"
#include "game/GameInfo.h"
#include "game/host/Records.h"
#include "game/training/TrainingSettings.h"

namespace fitgame {
namespace {

// Used as part of an option handler, so it follows the same convention: an empty result accepts
// the text, anything else is the message to show. The parsed value is thrown away; the caller
// keeps the original text.
std::string CheckJsonObject(const std::string& flag, const std::string& text) {
  // The record reader's depth at most: the parser keeps its own stack, but
  // what copies the value afterwards recurses once per level. Deeper values
  // are not even built.
  int deepest = 0;
  // The parser calls this at the start and end of each container, and for keys and scalars. The
  // outermost container arrives with depth 0, hence the + 1: {"a":[1]} makes deepest 2. Scalars
  // carry the depth of their container's content and must not count as a level, so only the two
  // start events are measured.
  const auto depthCheck = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start)
      deepest = std::max(deepest, depth + 1);
    // Returning false makes the parser drop the value but read on, so deepest still grows inside
    // dropped containers and the message can tell the full nesting.
    return depth < kMaxRecordDepth;
  };
  // The last argument turns exceptions off: malformed text, the empty string included, gives a
  // discarded value instead of a throw.
  auto j = nlohmann::json::parse(text, depthCheck, false);
  // Comes before the syntax test: dropping the values that lie too deep does not make the whole
  // result discarded, so without this test such text would pass as a good object.
  if (deepest > kMaxRecordDepth)
    return flag + ": JSON nested " + std::to_string(deepest) + " deep; at most " + std::to_string(kMaxRecordDepth);
  if (j.is_discarded()) return flag + ": not valid JSON: " + text;
  // Valid JSON such as [1] or 5 still ends here, since the options that use this take an object.
  if (!j.is_object()) return flag + ": expected a JSON object, got " + text;
  return {};
}

}  // namespace

// Checks the form of the address and gives it back in upper case, so the same address typed in
// either case is stored as one spelling. Nothing is trimmed: a space before or after makes the
// length wrong and yields nullopt.
std::optional<std::string> BluetoothAddress(const std::string& text) {
  // Six pairs of hex digits and the five colons between them: 6 * 2 + 5 = 17.
  if (text.size() != 17) return std::nullopt;
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    // Each group is two digits and a colon, so the colons sit at indexes 2, 5, 8, 11 and 14. Index
    // 17 would be the next one, which is why the text ends on a digit.
    if (i % 3 == 2) {
      if (c != ':') return std::nullopt;
    } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return std::nullopt;
    }
    // Colons pass through unchanged. The cast to unsigned char matters here as in the digit test:
    // the ctype functions are undefined for negative values other than EOF, which a plain char can
    // hold.
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// The words match those --host accepts, without a port or address. RunMode writes them into the
// header of a record, so changing one changes what new records say.
const char* HostName(HostKind k) {
  switch (k) {
    case HostKind::Sim:
      return "sim";
    case HostKind::Stdio:
      return "stdio";
    case HostKind::Tcp:
      return "tcp";
    case HostKind::None:
      return "none";
    case HostKind::Jni:
      return "jni";
    case HostKind::Ftms:
      return "ftms";
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler that checks switches can point out a new kind that has no name yet.
  return "?";
}

std::string HelpText() {
  // The raw string is printed exactly as laid out here, columns and line breaks included. Its
  // ranges and defaults are typed by hand: a change to a handler's limits below, or to a fallback
  // in RunMode such as its 60 frames a second, has to be repeated in this text. A closing
  // parenthesis directly followed by a double quote would end the string early.
  return std::string(GameName()) + " " + GameVersion() + R"( - the fitness machine's 3D game

usage: fitgame [--scene NAME|INDEX] [--headless] [--seconds S | --frames N] [--fps F] [--seed N]
               [--host sim|stdio|tcp:PORT|none|jni|ftms[:ADDRESS]] [--hr ADDRESS|auto]
               [--scan-machines [--scan-seconds S]] [--java-classpath CP] [--user JSON]
               [--scene-info JSON] [--machine-type 1|2] [--auto-speed KMH] [--reading-hz HZ]
               [--workout-out FILE] [--workout FILE] [--ftp W] [--threshold-pace M:SS]
               [--max-speed KMH] [--hr-target BPM] [--mute]
               [--platform android|desktop] [--screenshot FILE]
               [--quality low|high|auto] [--gl core|es3]
               [--record FILE] [--replay FILE] [--script FILE] [--content DIR]
               [--debug-ui] [--check-content] [--list-scenes] [--help]
               [--history-db FILE | --no-history] [--ghost best|last|ID]
       fitgame --history | --history-delete ID | --export ID|last --format tcx|fit [--out FILE]

  --scene NAME|INDEX   scene to start (default: Home, or build index 1 without one); a
                       path ending in .json starts that scene file
  --headless           no window: fixed-step frames, protocol lines on standard output
  --seconds S          run at least S seconds of game time
  --frames N           run at least N frames
  --fps F              frames per second of the fixed clock (default 60); in a window the
                       target frame rate
  --seed N             seed of the engine's random generator (default: from the clock,
                       logged as "seed N" so the run can be repeated)
  --host KIND          who answers the game's host calls (default sim):
                         sim       a simulated fitness machine in the process
                         stdio     the line protocol on standard input and output
                         tcp:PORT  the line protocol on 127.0.0.1:PORT, one client at a time
                                   (PORT 0 picks a free port; it is logged)
                         none      every host call fails quietly
                         jni       a Java host through JNI (class path: --java-classpath)
                         ftms[:ADDRESS]  a Bluetooth treadmill, bike, rower or cross trainer
                                   through BlueZ (without ADDRESS the first one found)
  --hr ADDRESS|auto    with --host ftms: a Bluetooth heart-rate strap (auto: the first found);
                       its rate wins over the machine's
  --scan-machines      list the fitness machines and straps BlueZ finds, one
                       "machine ADDRESS TYPE NAME" a line, and exit
  --scan-seconds S     how long --scan-machines discovers (default 5)
  --user JSON          the simulated machine's user (a UserData object)
  --scene-info JSON    the simulated machine's course target (default
                       {"endPoint":true,"pointDistance":1000})
  --machine-type 1|2   1: treadmill (speed and slope), 2: resistance machine
  --auto-speed KMH     the simulated user sets this speed as soon as the machine starts
  --reading-hz HZ      readings per second of game time from the simulated machine (default 1)
  --workout-out FILE   the simulated machine writes the uploaded workout summary here (JSON)
  --workout FILE       play a .zwo workout: the game sets the machine step by step
  --ftp W              the rider's threshold power; a bike workout's power is a fraction of it
                       (default 200)
  --threshold-pace M:SS  the runner's threshold pace a kilometre; a run workout's speed is a
                       fraction of it (default 5:00)
  --max-speed KMH      the highest speed a workout or the heart-rate mode sets (default 16)
  --hr-target BPM      treadmill heart-rate mode: the speed follows the heart rate to this
  --mute               no sound (cues are still reported)
  --platform P         android or desktop (default desktop)
  --screenshot FILE    render --frames frames (default 60) or --seconds on the fixed clock,
                       save a PNG, quit
  --quality Q          the window's look: high (the sun's shadows besides the contact shadows,
                       smoothed edges and textures), low (all of that but the sun's shadows)
                       or auto (default: high while the machine holds 60 frames a second
                       with it, else low)
  --gl API             the window's GL: core (OpenGL 3.3 core, default) or es3 (OpenGL ES 3.0,
                       the tablets' API, with the same shaders)
  --record FILE        write every input of the run, one JSON object a line
  --replay FILE        feed a recorded run in again at the same game times (host none unless
                       --host is given)
  --script FILE        protocol lines to run in order, whatever the host
  --content DIR        the content folder (default: the build's)
  --java-classpath CP  class path of the JVM that --host jni starts on the desktop
  --debug-ui           show the courses' debug screen and the 测试 button (F3 in the game)
  --check-content      load every scene of the build list, report what is missing
  --list-scenes        print the build list, one "INDEX NAME" a line
  --history-db FILE    the workout history (default $XDG_DATA_HOME/fitgame/workouts.db)
  --no-history         keep no history of this run's workouts
  --ghost best|last|ID race a see-through runner replaying a kept workout of the course: the
                       fastest finished one of its target distance, the newest, or that id
  --history            print the kept workouts, one a line: id, date, scene, distance, time,
                       average speed, place
  --history-delete ID  remove one workout from the history
  --export ID|last     write a workout for training sites: --format tcx or fit, into
                       --out FILE (default workout-ID.tcx or .fit in the current folder)
  --help               this text

Line protocol (stdio, tcp, --script): "<Operation> <text>" or "<ObjectPath>:<Operation> <text>"
delivers a host message; @frames N, @seconds S, @click PATH, @press PATH, @release PATH,
@key NAME, @axis NAME VALUE, @gui CAPTION, @quit control the game; @text PATH, @active PATH,
@pos PATH inspect it. Out: host ..., log ..., event ..., text ..., active ..., pos ..., missing ...
)";
}

// Expects the arguments without the program's name, since parsing starts at index 0 and a word
// that is no known option is an error. The first bad argument ends the parse, leaving the options
// read before it filled in and the rest at their defaults.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine r;
  // The handlers below write through this reference straight into the result. That is why both
  // maps are built anew on each call instead of being static: they point at this call's options.
  Options& o = r.options;
  using Handler = std::function<std::string(const std::string&)>;
  const std::map<std::string, std::function<void()>> flags = {
      {"--headless", [&] { o.headless = true; }},
      {"--check-content", [&] { o.checkContent = true; }},
      {"--list-scenes", [&] { o.listScenes = true; }},
      {"--debug-ui", [&] { o.debugUi = true; }},
      {"--scan-machines", [&] { o.scanMachines = true; }},
      {"--no-history", [&] { o.noHistory = true; }},
      {"--history", [&] { o.listHistory = true; }},
      {"--help", [&] { o.help = true; }},
      {"--mute", [&] { o.mute = true; }},
      {"-h", [&] { o.help = true; }},
  };
  // A number within [lo, hi] (lo excluded when `open`) into `out`.
  auto real = [](const char* flag, double lo, double hi, bool open, const char* what, auto& out) -> Handler {
    // Capturing out by reference binds to the Options field itself, not to the factory's
    // parameter, so it stays valid after the factory returns. The flag and description are copied
    // pointers to string literals.
    return [=, &out](const std::string& v) -> std::string {
      double d;
      // The parse comes first so that d is never read unset. Both bounds are accepted unless open
      // is set: --seconds 0 passes, while --scan-seconds 0 is refused.
      if (!ParseFinite(v, d) || d < lo || d > hi || (open && d == lo))
        return std::string(flag) + ": expected " + what + ", got " + v;
      // Since out is a deduced type, this also fills an optional. RunMode relies on that to tell
      // an option that was given from one left out, for instance when a replay's own fps should
      // apply.
      out = d;
      return {};
    };
  };
  auto text = [](const char* flag, const char* what, std::string& out) -> Handler {
    // An empty value has to be refused because an empty string in these fields means the option
    // was not given: without the test, --record= would run and quietly record nothing.
    return [=, &out](const std::string& v) -> std::string {
      out = v;
      return v.empty() ? std::string(flag) + ": expected " + what : std::string();
    };
  };
  auto json = [](const char* flag, std::optional<std::string>& out) -> Handler {
    // Keeps the text as typed; only its form is checked here, not which members the object has.
    return [=, &out](const std::string& v) -> std::string {
      out = v;
      return CheckJsonObject(flag, v);
    };
  };
  // One of a few words: "expected a, b or c, got v" otherwise.
  auto choice = [](const char* flag, std::vector<std::string> words, auto& out) -> Handler {
    // The word list is copied into the handler, as the factory's own copy is gone by the time the
    // handler runs.
    return [=, &out](const std::string& v) -> std::string {
      if (std::find(words.begin(), words.end(), v) != words.end()) {
        out = v;
        return {};
      }
      std::string list;
      // Puts " or " before the last word and commas before the others: low, high, auto becomes
      // "low, high or auto", and 1, 2 becomes "1 or 2".
      for (size_t i = 0; i < words.size(); ++i)
        list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
      return std::string(flag) + ": expected " + list + ", got " + v;
    };
  };
  // Each entry binds one option to one field. The name is repeated in the factory call because the
  // handler needs it for its message and does not see the map's key. A new option needs an entry
  // here and a line in HelpText.
  const std::map<std::string, Handler> valued = {
      {"--scene",
       [&](const std::string& v) -> std::string {
         // The length test asks for at least one character before the extension: "a.json" has 6
         // and passes, a bare ".json" has 5 and does not.
         o.scene = v;
         // A name stays inside the content folder; a file is named as one.
         if (fe::IsPlainName(v) || (v.size() > 5 && v.ends_with(".json"))) return {};
         return "--scene: expected a scene name, a build index or a .json file, got " + v;
       }},
      {"--seconds", real("--seconds", 0, 1e7, false, "a number of seconds >= 0", o.seconds)},
      {"--fps", real("--fps", kMinFps, kMaxFps, false, "a number from 1 to 1000", o.fps)},
      {"--auto-speed", real("--auto-speed", 0, 20, false, "km/h from 0 to 20", o.autoSpeed)},
      {"--scan-seconds", real("--scan-seconds", 0, 3600, true, "seconds above 0 and up to 3600", o.scanSeconds)},
      {"--hr",
       [&](const std::string& v) -> std::string {
         if (v == "auto") {
           o.hrAddress = v;
         } else if (auto a = BluetoothAddress(v)) {
           o.hrAddress = *a;
         } else {
           return "--hr: expected a Bluetooth address (AA:BB:CC:DD:EE:FF) or auto, got " + v;
         }
         return {};
       }},
      {"--ftp", real("--ftp", 30, 2000, false, "a power from 30 to 2000 W", o.ftp)},
      {"--max-speed", real("--max-speed", 3, 20, false, "km/h from 3 to 20", o.maxSpeed)},
      {"--hr-target",
       [&](const std::string& v) -> std::string {
         int n;
         // Both ends are allowed, so 60 and 220 pass and 59 and 221 do not.
         if (!ParseWhole(v, n) || n < 60 || n > 220)
           return "--hr-target: expected a heart rate from 60 to 220, got " + v;
         o.hrTarget = n;
         return {};
       }},
      {"--threshold-pace",
       [&](const std::string& v) -> std::string {
         // ParsePace's empty result doubles as the error sign, so a refused pace leaves the field
         // unset.
         o.thresholdPace = ParsePace(v);
         if (!o.thresholdPace) return "--threshold-pace: expected M:SS a kilometre from 2:00 to 20:00, got " + v;
         return {};
       }},
      {"--reading-hz", real("--reading-hz", 0, 60, true, "a rate above 0 and up to 60", o.readingHz)},
      {"--frames",
       [&](const std::string& v) -> std::string {
         long n;
         if (!ParseWhole(v, n) || n < 0 || n > 1'000'000'000L)
           return "--frames: expected a whole number >= 0, got " + v;
         o.frames = n;
         return {};
       }},
      {"--seed",
       [&](const std::string& v) -> std::string {
         uint64_t n;
         if (!ParseWhole(v, n)) return "--seed: expected a whole number >= 0, got " + v;
         // Zero is a seed like any other: RunMode asks whether the field is set, not what it
         // holds, so --seed 0 does not fall back to the clock.
         o.seed = n;
         return {};
       }},
      {"--host",
       [&](const std::string& v) -> std::string {
         // Remembers that a host was named at all. Without it, a replay run with an explicit
         // --host sim could not be told from one where the default was simply left alone, and the
         // end of this function would change it to none.
         o.hostGiven = true;
         if (v == "sim")
           o.host = HostKind::Sim;
         else if (v == "stdio")
           o.host = HostKind::Stdio;
         else if (v == "none")
           o.host = HostKind::None;
         else if (v == "jni")
           o.host = HostKind::Jni;
         else if (v == "ftms")
           o.host = HostKind::Ftms;
         else if (v.rfind("ftms:", 0) == 0) {
           // Skips the five characters of "ftms:". With nothing after the colon the address is
           // empty and refused; leaving the address out is written as plain ftms.
           auto a = BluetoothAddress(v.substr(5));
           if (!a) return "--host ftms:ADDRESS: expected a Bluetooth address (AA:BB:CC:DD:EE:FF), got " + v;
           o.host = HostKind::Ftms;
           o.ftmsAddress = *a;
         } else if (v.rfind("tcp:", 0) == 0) {
           int port;
           // The text after the four characters of "tcp:" must be a number in full. Port 0 is let
           // through on purpose, as it asks for a free port.
           if (!ParseWhole(v.substr(4), port) || port < 0 || port > 65535)
             return "--host tcp:PORT: expected a port from 0 to 65535, got " + v;
           o.host = HostKind::Tcp;
           o.tcpPort = port;
         } else {
           return "--host: expected sim, stdio, tcp:PORT, none, jni or ftms[:ADDRESS], got " + v;
         }
         return {};
       }},
      {"--user", json("--user", o.user)},
      {"--scene-info", json("--scene-info", o.sceneInfo)},
      {"--machine-type", choice("--machine-type", {"1", "2"}, o.machineType)},
      {"--platform", choice("--platform", {"android", "desktop"}, o.platform)},
      {"--quality", choice("--quality", {"low", "high", "auto"}, o.quality)},
      {"--gl", choice("--gl", {"core", "es3"}, o.gl)},
      {"--workout-out", text("--workout-out", "a file", o.workoutOut)},
      {"--workout", text("--workout", "a .zwo file", o.workout)},
      {"--screenshot", text("--screenshot", "a file", o.screenshot)},
      {"--record", text("--record", "a file", o.record)},
      {"--replay", text("--replay", "a file", o.replay)},
      {"--script", text("--script", "a file", o.script)},
      {"--content", text("--content", "a folder", o.contentDir)},
      {"--java-classpath", text("--java-classpath", "a class path", o.javaClassPath)},
      {"--history-db", text("--history-db", "a file", o.historyDb)},
      {"--history-delete",
       [&](const std::string& v) -> std::string {
         long long n;
         if (!ParseWhole(v, n) || n <= 0) return "--history-delete: expected a workout id, got " + v;
         o.historyDelete = n;
         return {};
       }},
      {"--export",
       [&](const std::string& v) -> std::string {
         long long n;
         // The number is parsed only to check it. The field keeps the typed text, so "last" and an
         // id share one string, and an empty string means no export was asked for.
         if (v != "last" && (!ParseWhole(v, n) || n <= 0)) return "--export: expected a workout id or last, got " + v;
         o.exportWhich = v;
         return {};
       }},
      {"--format", choice("--format", {"tcx", "fit"}, o.exportFormat)},
      {"--ghost",
       [&](const std::string& v) -> std::string {
         long long n;
         // The two words are tested first, so n is read only after a successful parse. Ids start
         // at 1, which rules out 0 and negative numbers.
         if (v != "best" && v != "last" && (!ParseWhole(v, n) || n <= 0))
           return "--ghost: expected best, last or a workout id, got " + v;
         o.ghost = v;
         return {};
       }},
      {"--out", text("--out", "a file", o.exportOut)},
  };

  // The index also moves inside the loop, when an option takes the following argument as its
  // value.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign only, so a value may contain more: --out=a=b.tcx gives the
    // value a=b.tcx. Arguments with a single dash are never split, so -h=1 stays whole and is
    // reported as unknown.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    if (auto f = flags.find(a); f != flags.end()) {
      // Refused rather than ignored: otherwise --mute=no would turn the sound off.
      if (inlineValue) {
        r.error = a + " takes no value";
        return r;
      }
      // Even --help only sets its field and parsing goes on, so a mistake later on the line is
      // reported instead of the help being shown.
      f->second();
      continue;
    }
    auto v = valued.find(a);
    if (v == valued.end()) {
      r.error = "unknown option " + args[i] + " (see --help)";
      return r;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even when it starts with dashes. That
      // lets a negative number reach its handler, which then answers with the allowed range.
      // Advancing i keeps the value from being read as an option itself.
      value = args[++i];
    } else {
      r.error = a + ": a value is missing";
      return r;
    }
    // The handler has stored its value by the time it returns, so giving --fps 30 and then --fps
    // 60 leaves 60.
    if (std::string err = v->second(value); !err.empty()) {
      r.error = err;
      return r;
    }
  }
  // These rules wait for the end of the loop so that the order of the arguments does not matter.
  // The chain reports just the first conflict. Comparing the two empty() results catches --export
  // without --format as well as the reverse. CheckRunFiles runs only when no other rule objects,
  // and its result becomes the error as it stands.
  if (o.seconds && o.frames)
    r.error = "--seconds and --frames exclude each other";
  else if (!o.screenshot.empty() && o.headless)
    r.error = "--screenshot needs a window: drop --headless";
  else if (o.hrAddress && o.host != HostKind::Ftms)
    r.error = "--hr needs --host ftms";
  else if (o.noHistory && !o.historyDb.empty())
    r.error = "--history-db and --no-history exclude each other";
  else if (o.exportWhich.empty() != o.exportFormat.empty())
    r.error = "--export and --format go together";
  else if (!o.exportOut.empty() && o.exportWhich.empty())
    r.error = "--out names the file of an --export";
  else if (o.noHistory && (o.listHistory || o.historyDelete || !o.exportWhich.empty()))
    r.error = "--no-history leaves nothing to list, delete, or export";
  else if (o.noHistory && !o.ghost.empty())
    r.error = "--no-history leaves no workout for --ghost to race";
  else
    r.error = CheckRunFiles(o);
  if (!r.ok()) return r;
  // A replay brings its own host messages; a live host would answer twice.
  if (!o.replay.empty() && !o.hostGiven) o.host = HostKind::None;
  return r;
}

}  // namespace fitgame
