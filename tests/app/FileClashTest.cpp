/*
 * Checks clashes between input and output paths at two levels: by giving flag and path pairs
 * straight to fitgame::FileClash, and by running the executable through the shell with its
 * standard input redirected. Both tests start from the small tree MakeFiles lays out, whose two
 * text files differ in content. Reading them back afterwards shows whether a refused output was
 * written all the same.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "AppFixture.h"
#include "app/FileClash.h"

namespace fs = std::filesystem;

namespace {

// The two links are not fields: the cases reach them as hard.txt and soft.txt under dir.
struct Files {
  std::string dir, script, other;
};

// The sub folder must exist for a detour such as sub/../run.txt to resolve. Creating a link throws
// if its name is taken, so the tests pass different directory names.
Files MakeFiles(const std::string& name) {
  Files f{apptest::TempPath(name), "", ""};
  fs::create_directories(f.dir + "/sub");
  f.script = f.dir + "/run.txt";
  f.other = f.dir + "/other.txt";
  apptest::WriteFile(f.script, "@frames 1\n");
  apptest::WriteFile(f.other, "@frames 2\n");
  fs::create_hard_link(f.script, f.dir + "/hard.txt");
  fs::create_symlink(f.script, f.dir + "/soft.txt");
  return f;
}

}  // namespace

// Outputs are compared with inputs and with each other as files: a link, a
// hard link or a detour through another folder is the same file.
TEST(FileClash, AnOutputMeetingAnInputOrAnotherOutputIsNamed) {
  const Files f = MakeFiles("clash");
  // The text in says is a fragment searched for in the message, with the output's flag before the
  // input's; for two outputs, the one registered first comes first. The cases with an empty says
  // guard against false alarms, such as /dev/null named by three flags at once.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> inputs, outputs;
    std::string says;  // empty: no clash
  } cases[] = {
      {"same text", {{"--script", f.script}}, {{"--workout-out", f.script}}, "--workout-out and --script"},
      {"a detour", {{"--script", f.script}}, {{"--record", f.dir + "/sub/../run.txt"}}, "--record and --script"},
      {"a hard link", {{"--replay", f.script}}, {{"--screenshot", f.dir + "/hard.txt"}}, "--screenshot and --replay"},
      {"a symbolic link", {{"--script", f.dir + "/soft.txt"}}, {{"--record", f.script}}, "--record and --script"},
      {"two outputs not there yet",
       {},
       {{"--record", f.dir + "/new.jsonl"}, {"--workout-out", f.dir + "/sub/../new.jsonl"}},
       "--record and --workout-out name the same file: one would overwrite the other"},
      {"an input not there yet",
       {{"--replay", f.dir + "/gone.jsonl"}},
       {{"--record", f.dir + "/gone.jsonl"}},
       "--record and --replay"},
      {"different files", {{"--script", f.script}}, {{"--record", f.other}, {"--workout-out", f.dir + "/new"}}, ""},
      {"same name, other folder", {{"--script", f.script}}, {{"--record", f.dir + "/sub/run.txt"}}, ""},
      {"a device", {{"--script", "/dev/null"}}, {{"--record", "/dev/null"}, {"--workout-out", "/dev/null"}}, ""},
      {"empty paths", {{"--script", ""}}, {{"--record", ""}, {"--workout-out", ""}}, ""},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh object, or paths registered by an earlier case could clash with this
    // one's.
    fitgame::FileClash files;
    for (const auto& [flag, path] : c.inputs) files.Input(flag, path);
    for (const auto& [flag, path] : c.outputs) files.Output(flag, path);
    const std::string e = files.Check();
    if (c.says.empty()) {
      EXPECT_EQ(e, "") << c.what;
    } else {
      EXPECT_NE(e.find(c.says), std::string::npos) << c.what << ": " << e;
    }
  }
  // Several cases name this file as an output, so its content proves that registering and checking
  // paths writes nothing.
  EXPECT_EQ(apptest::ReadFile(f.script), "@frames 1\n");
}

namespace {
// Runs the executable with standard input read from `stdinFile` (a shell
// redirection, as a person types it); the exit code.
int RunWithStdinFrom(const std::string& stdinFile, const std::string& args) {
  // Single quotes keep a path with spaces in one piece, but a path holding a single quote would
  // break the command. All output is discarded, which leaves the exit code as the only result.
  const std::string cmd = std::string("'") + FITGAME_EXE + "' " + args + " < '" + stdinFile + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // A command that could not be run or did not exit normally gives -1, which matches no expected
  // code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// The run refuses, before it writes anything, an output that is the file it
// reads on standard input or through a flag.
TEST(FileClash, TheExecutableRefusesToOverwriteItsOwnInput) {
  const Files f = MakeFiles("clash-run");
  const std::string demo = "--headless --scene Demo --frames 1 ";
  // Standard input is run.txt in each case. The second case records to its hard link and expects a
  // refusal even with --host none; the last keeps the first one's arguments but for the output
  // path and expects 0, so the 2 comes from the clash and not from the other flags.
  struct Case {
    const char* what;
    std::string args;
    int code;
  } cases[] = {
      {"record over stdin", demo + "--host stdio --record '" + f.script + "'", 2},
      {"record over stdin, not read", demo + "--host none --record '" + f.dir + "/hard.txt'", 2},
      {"workout over the script", demo + "--host none --script '" + f.other + "' --workout-out '" + f.other + "'", 2},
      {"record beside", demo + "--host stdio --record '" + f.dir + "/rec.jsonl'", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWithStdinFrom(f.script, c.args), c.code) << c.what;
    // Checked after each case, so that a damaged file is reported under the case that did it.
    EXPECT_EQ(apptest::ReadFile(f.script), "@frames 1\n") << c.what;
    EXPECT_EQ(apptest::ReadFile(f.other), "@frames 2\n") << c.what;
  }
}
