/*
 * Turns argument lists into options through ParseCommandLine and checks the result it returns:
 * ok(), an error text and the options. No session is started, so each test is only a call and its
 * comparisons. The accepted lines come first, then a table of refused ones matched by a part of
 * their error text. The help text is compared with a list of flags and with its own usage lines.
 * The last test writes real files, because there the answer depends on which file a path leads to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "AppFixture.h"
#include "app/CommandLine.h"

using fitgame::HostKind;
using fitgame::ParseCommandLine;

// An empty list is a valid command line, so callers may rely on these values when nothing is asked
// for.
TEST(CommandLine, DefaultsAreTheSimulatedMachineInAWindow) {
  auto r = ParseCommandLine({});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.host, HostKind::Sim);
  EXPECT_FALSE(r.options.headless);
  EXPECT_TRUE(r.options.scene.empty());
  // Tests whether the four optionals are set, not what they hold: a seed given as 0 would fail
  // here too. That lets a caller tell a missing flag from a zero.
  EXPECT_FALSE(r.options.seconds || r.options.frames || r.options.fps || r.options.seed);
  EXPECT_DOUBLE_EQ(r.options.readingHz, 1.0);
}

// Passing the flags in one call also shows that they can stand together. --frames is left out
// because it excludes --seconds, and --screenshot because it needs a window while --headless is
// given.
TEST(CommandLine, EveryFlagOfTheContractParses) {
  auto r = ParseCommandLine({"--scene",
                             "S1_OlympicStadium",
                             "--headless",
                             "--seconds",
                             "2.5",
                             "--fps",
                             "30",
                             "--seed",
                             "42",
                             "--host",
                             "tcp:7001",
                             "--user",
                             R"({"userName":"x"})",
                             "--scene-info",
                             R"({"endPoint":false})",
                             "--machine-type",
                             "2",
                             "--auto-speed",
                             "12",
                             "--platform",
                             "android",
                             "--record",
                             "r.jsonl",
                             "--script",
                             "s.txt",
                             "--reading-hz",
                             "2",
                             "--workout-out",
                             "w.json"});
  // Stops the test on a refused line, before the optionals below are dereferenced; dereferencing
  // an unset one is undefined.
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& o = r.options;
  EXPECT_EQ(o.scene, "S1_OlympicStadium");
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_DOUBLE_EQ(*o.fps, 30);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.host, HostKind::Tcp);
  // One value fills two options: the word before the colon picks the host kind, the number after
  // it the port.
  EXPECT_EQ(o.tcpPort, 7001);
  // The JSON stays the text that was passed. Parsing still checks it, as the table of refused
  // values shows for broken JSON and for values that are not objects.
  EXPECT_EQ(*o.user, R"({"userName":"x"})");
  EXPECT_EQ(*o.machineType, "2");
  EXPECT_DOUBLE_EQ(*o.autoSpeed, 12);
  EXPECT_EQ(o.platform, "android");
  EXPECT_EQ(o.record, "r.jsonl");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_DOUBLE_EQ(o.readingHz, 2);
  EXPECT_EQ(o.workoutOut, "w.json");
}

TEST(CommandLine, TheTrainingFlagsParse) {
  auto r = ParseCommandLine({"--workout", "a.zwo", "--ftp", "250", "--threshold-pace", "4:35", "--max-speed", "14.5",
                             "--hr-target", "150", "--mute"});
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& o = r.options;
  EXPECT_EQ(o.workout, "a.zwo");
  EXPECT_DOUBLE_EQ(*o.ftp, 250);
  // The pace is stored in seconds a kilometre: 4:35 is 4 * 60 + 35 = 275.
  EXPECT_DOUBLE_EQ(*o.thresholdPace, 275);
  EXPECT_DOUBLE_EQ(*o.maxSpeed, 14.5);
  EXPECT_EQ(*o.hrTarget, 150);
  EXPECT_TRUE(o.mute);
}

TEST(CommandLine, TheLookAndTheGlApiAreChosen) {
  EXPECT_EQ(ParseCommandLine({}).options.quality, "auto");
  EXPECT_EQ(ParseCommandLine({}).options.gl, "core");
  // The default, auto, is also a word the user may write, so it has to be accepted when given
  // explicitly.
  for (const char* q : {"low", "high", "auto"}) EXPECT_EQ(ParseCommandLine({"--quality", q}).options.quality, q);
  EXPECT_EQ(ParseCommandLine({"--gl", "es3"}).options.gl, "es3");
  EXPECT_EQ(ParseCommandLine({"--gl=core"}).options.gl, "core");
}

// The joined form has to work for different kinds of value: a number, a host kind and plain text.
// The scene stays the text "1" here although it can stand for a build index.
TEST(CommandLine, ValueAfterAnEqualsSignToo) {
  auto r = ParseCommandLine({"--frames=120", "--host=none", "--scene=1"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_EQ(r.options.host, HostKind::None);
  EXPECT_EQ(r.options.scene, "1");
}

// The default host depends on another flag: Sim normally, None once --replay is given. A named
// host wins over both, so the parser has to know whether --host was given and not only its value.
TEST(CommandLine, AReplayRunsWithoutAHostUnlessOneIsNamed) {
  EXPECT_EQ(ParseCommandLine({"--replay", "a.jsonl"}).options.host, HostKind::None);
  EXPECT_EQ(ParseCommandLine({"--replay", "a.jsonl", "--host", "sim"}).options.host, HostKind::Sim);
}

TEST(CommandLine, BadFlagsAndValuesAreRefusedWithTheReason) {
  // A row holds the arguments and a part of the error they must cause. Several rows give only the
  // start of the message, which leaves the rest of its wording free to change.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Many rows sit just past a rule. "12x" starts as a number but the whole word must be one, 70000
  // is above the highest TCP port, 65535, and AA:BB:CC:DD:EE has five pairs where an address has
  // six. The long bracket strings nest 65000 and 300 deep against a limit of 256, and must come
  // back as an error that tells the depth. Other rows use values that are fine alone but not
  // together, such as --seconds with --frames.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--frames"}, "--frames: a value is missing"},
      {{"--frames", "-3"}, "--frames: expected a whole number"},
      {{"--frames", "12x"}, "--frames: expected a whole number"},
      {{"--seconds", "nan"}, "--seconds: expected"},
      {{"--seconds", "-1"}, "--seconds: expected"},
      {{"--fps", "0"}, "--fps: expected a number from 1 to 1000"},
      {{"--fps", "5000"}, "--fps: expected"},
      {{"--seed", "-1"}, "--seed: expected"},
      {{"--host", "udp:1"}, "--host: expected sim, stdio, tcp:PORT, none, jni or ftms[:ADDRESS]"},
      {{"--host", "ftms:AA:BB:CC:DD:EE"}, "--host ftms:ADDRESS: expected a Bluetooth address"},
      {{"--host", "ftms:AA:BB:CC:DD:EE:GG"}, "--host ftms:ADDRESS: expected a Bluetooth address"},
      {{"--host", "ftms:AA-BB-CC-DD-EE-FF"}, "--host ftms:ADDRESS: expected a Bluetooth address"},
      {{"--host", "ftms:"}, "--host ftms:ADDRESS"},
      {{"--hr", "AA:BB:CC:DD:EE:FF"}, "--hr needs --host ftms"},
      {{"--host", "ftms", "--hr", "strap"}, "--hr: expected a Bluetooth address (AA:BB:CC:DD:EE:FF) or auto"},
      {{"--scan-seconds", "0"}, "--scan-seconds: expected seconds above 0"},
      {{"--scan-seconds", "inf"}, "--scan-seconds: expected"},
      {{"--host", "tcp:70000"}, "--host tcp:PORT: expected a port"},
      {{"--host", "tcp:"}, "--host tcp:PORT"},
      {{"--user", "{bad"}, "--user: not valid JSON"},
      {{"--user", "[1]"}, "--user: expected a JSON object"},
      {{"--user", std::string(65000, '[') + std::string(65000, ']')}, "--user: JSON nested 65000 deep; at most 256"},
      {{"--scene-info", std::string(300, '[') + std::string(300, ']')}, "--scene-info: JSON nested 300 deep"},
      {{"--scene-info", "7"}, "--scene-info: expected a JSON object"},
      {{"--machine-type", "3"}, "--machine-type: expected 1 or 2"},
      {{"--auto-speed", "25"}, "--auto-speed: expected km/h from 0 to 20"},
      {{"--reading-hz", "0"}, "--reading-hz: expected a rate above 0"},
      {{"--platform", "ios"}, "--platform: expected android or desktop"},
      {{"--quality", "ultra"}, "--quality: expected low, high or auto, got ultra"},
      {{"--gl", "es2"}, "--gl: expected core or es3, got es2"},
      {{"--scene", ""}, "--scene: expected"},
      {{"--scene", "../../elsewhere/Evil"}, "--scene: expected a scene name, a build index or a .json file"},
      {{"--scene", "sub/Evil"}, "--scene: expected a scene name"},
      {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames exclude each other"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--record", "x", "--replay", "x"}, "name the same file"},
      {{"--history-delete", "0"}, "--history-delete: expected a workout id"},
      {{"--history-delete", "2x"}, "--history-delete: expected a workout id"},
      {{"--export", "first", "--format", "fit"}, "--export: expected a workout id or last"},
      {{"--export", "last"}, "--export and --format go together"},
      {{"--export", "1", "--format", "gpx"}, "--format: expected tcx or fit"},
      {{"--out", "w.fit"}, "--out names the file of an --export"},
      {{"--no-history", "--history-db", "a.db"}, "--history-db and --no-history exclude each other"},
      {{"--no-history", "--history"}, "--no-history leaves nothing"},
      {{"--ftp", "0"}, "--ftp: expected a power from 30 to 2000 W"},
      {{"--threshold-pace", "5.30"}, "--threshold-pace: expected M:SS a kilometre from 2:00 to 20:00, got 5.30"},
      {{"--threshold-pace", "1:30"}, "--threshold-pace: expected M:SS"},
      {{"--max-speed", "25"}, "--max-speed: expected km/h from 3 to 20"},
      {{"--hr-target", "150.5"}, "--hr-target: expected a heart rate from 60 to 220"},
      {{"--hr-target", "40"}, "--hr-target: expected a heart rate from 60 to 220"},
      {{"--workout", ""}, "--workout: expected a .zwo file"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--ghost", "fastest"}, "--ghost: expected best, last or a workout id, got fastest"},
      {{"--ghost", "0"}, "--ghost: expected best, last or a workout id"},
      {{"--ghost", "-3"}, "--ghost: expected best, last or a workout id"},
      {{"--ghost", ""}, "--ghost: expected best, last or a workout id"},
      {{"--no-history", "--ghost", "best"}, "--no-history leaves no workout for --ghost to race"},
  };
  for (const auto& c : cases) {
    auto r = ParseCommandLine(c.args);
    // EXPECT lets the remaining rows run after a failure. Printing the first argument needs every
    // row to have at least one.
    EXPECT_FALSE(r.ok()) << c.args[0];
    EXPECT_NE(r.error.find(c.says), std::string::npos) << "error was: " << r.error;
  }
}

TEST(CommandLine, AMachineHostTakesAnAddressAsBluezWritesIt) {
  // An empty address means that ftms was given without one. The heart rate address is optional:
  // unset without --hr, the word auto kept as it is, or an address. Both kinds of address come out
  // in upper case, so aa:0b:Cc:dd:ee:f0 is stored as AA:0B:CC:DD:EE:F0.
  const struct {
    std::vector<std::string> args;
    std::string address;
    std::optional<std::string> hr;
  } cases[] = {
      {{"--host", "ftms"}, "", std::nullopt},
      {{"--host", "ftms:aa:0b:Cc:dd:ee:f0", "--hr", "auto"}, "AA:0B:CC:DD:EE:F0", "auto"},
      {{"--host=ftms:AA:BB:CC:DD:EE:FF", "--hr", "11:22:33:aa:bb:cc"}, "AA:BB:CC:DD:EE:FF", "11:22:33:AA:BB:CC"},
  };
  for (const auto& c : cases) {
    auto r = ParseCommandLine(c.args);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.host, HostKind::Ftms);
    EXPECT_EQ(r.options.ftmsAddress, c.address);
    // Compares optional with optional, so the row with nullopt also demands that no heart rate
    // address was set.
    EXPECT_EQ(r.options.hrAddress, c.hr);
  }
  auto scan = ParseCommandLine({"--scan-machines", "--scan-seconds", "2.5"});
  ASSERT_TRUE(scan.ok()) << scan.error;
  EXPECT_TRUE(scan.options.scanMachines);
  EXPECT_EQ(scan.options.scanSeconds, 2.5);
  // Without --scan-seconds a scan gets 5 seconds.
  EXPECT_EQ(ParseCommandLine({"--scan-machines"}).options.scanSeconds, 5);
}

TEST(CommandLine, HistoryCommandsParse) {
  // --export and --format must come as a pair, and --out is accepted only beside an export, so the
  // three are tested in one line.
  auto r = ParseCommandLine({"--history-db", "w.db", "--export", "last", "--format", "fit", "--out", "a.fit"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.historyDb, "w.db");
  EXPECT_EQ(r.options.exportWhich, "last");
  EXPECT_EQ(r.options.exportFormat, "fit");
  EXPECT_EQ(r.options.exportOut, "a.fit");
  // The result is replaced as a whole, so nothing of the export line above is left in the options
  // read next.
  r = ParseCommandLine({"--history-delete", "12"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.historyDelete, 12);
  // --no-history is fine by itself; the table of refused lines rejects it beside --history,
  // --history-db and --ghost.
  r = ParseCommandLine({"--no-history", "--headless"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.noHistory);
  EXPECT_EQ(r.options.ghost, "") << "no ghost unless asked for";
  // A workout id given to --ghost is kept as text next to the words best and last, whereas
  // --history-delete yields a number.
  for (const char* which : {"best", "last", "12"}) {
    r = ParseCommandLine({"--ghost", which});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.ghost, which);
  }
}

TEST(CommandLine, HelpNamesEveryFlag) {
  const std::string help = fitgame::HelpText();
  // This list is kept by hand: a new flag has to be added here before its absence from the help is
  // noticed.
  for (const char* flag : {"--scene",         "--headless",      "--seconds",
                           "--frames",        "--fps",           "--seed",
                           "--host",          "--user",          "--scene-info",
                           "--machine-type",  "--auto-speed",    "--platform",
                           "--screenshot",    "--record",        "--replay",
                           "--script",        "--check-content", "--list-scenes",
                           "--reading-hz",    "--workout-out",   "--hr",
                           "--scan-machines", "--scan-seconds",  "--history-db",
                           "--no-history",    "--history",       "--history-delete",
                           "--export",        "--format",        "--out",
                           "--workout",       "--ftp",           "--threshold-pace",
                           "--max-speed",     "--hr-target",     "--mute",
                           "--ghost",         "--quality",       "--gl"})
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  // The usage lines at the top list every flag the text explains below them.
  const size_t usageEnd = help.find("\n\n", help.find("usage:"));
  // The usage block ends at the first blank line after "usage:". Without one, usageEnd would be
  // npos and the substr for the rest would throw instead of failing with a message.
  ASSERT_NE(usageEnd, std::string::npos);
  const std::string usage = help.substr(0, usageEnd);
  std::istringstream rest(help.substr(usageEnd));
  int explained = 0;
  for (std::string line; std::getline(rest, line);) {
    // rfind with position 0 is a prefix test. Only lines that begin with two spaces and a flag
    // count as explanations; continuation lines and other text are skipped.
    if (line.rfind("  --", 0) != 0) continue;
    // Cuts the flag out from after the indent up to the next space: in "  --fps N" that space is
    // at 7, so 7 - 2 = 5 characters give "--fps". If the flag ends the line, the count is huge and
    // substr takes what is left.
    const std::string flag = line.substr(2, line.find(' ', 2) - 2);
    // The character after the flag is part of the match, because one flag can begin another: a
    // plain search for --hr would be satisfied by --hr-target.
    const bool listed = usage.find(flag + " ") != std::string::npos || usage.find(flag + "]") != std::string::npos;
    EXPECT_TRUE(listed) << flag << " is explained but not in the usage lines";
    ++explained;
  }
  // Keeps the loop from passing without having checked anything, as it would if the layout changed
  // and no line began with the expected prefix.
  EXPECT_GE(explained, 23);
}

// A record never overwrites a file the run reads, whatever the names say.
TEST(CommandLine, ARecordThatWouldOverwriteWhatTheRunReadsIsRefused) {
  const std::string dir = apptest::TempPath("same-file");
  std::filesystem::create_directories(dir);
  // Both files are written before parsing, so the different spellings in the table lead to files
  // that exist.
  const std::string keep = dir + "/keep.jsonl", script = dir + "/run.txt";
  apptest::WriteFile(keep, "{}\n");
  apptest::WriteFile(script, "@frames 1\n");
  // The refused rows name one file twice, once with equal strings and otherwise through "." or
  // "..", which comparing the text alone would miss. The row with ".." relies on dir ending in
  // same-file. The last row records to a new name and must be accepted, so that the check does not
  // refuse every record beside a script.
  struct Case {
    std::vector<std::string> args;
    const char* says;  // null: accepted
  } cases[] = {
      {{"--replay", keep, "--record", dir + "/./keep.jsonl"}, "--record and --replay name the same file"},
      {{"--script", script, "--record", script}, "--record and --script name the same file"},
      {{"--script", script, "--record", dir + "/../same-file/run.txt"}, "--record and --script"},
      {{"--script", script, "--record", dir + "/new.jsonl"}, nullptr},
  };
  for (const auto& c : cases) {
    auto r = fitgame::ParseCommandLine(c.args);
    if (!c.says) {
      EXPECT_TRUE(r.ok()) << r.error;
      continue;
    }
    // Prints the record path, the fourth argument in each row.
    EXPECT_FALSE(r.ok()) << c.args[3];
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
  // Parsing must not open the record file for writing, not even for the row that is accepted.
  EXPECT_EQ(apptest::ReadFile(script), "@frames 1\n") << "nothing was written";
}
