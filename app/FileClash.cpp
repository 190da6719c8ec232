/*
 * Reduces each file a run names to an identity and looks for two that are equal. Input, Output and
 * Stdin only collect entries, and Check compares them, so it has to come after the last one is
 * added. CheckRunFiles does this for the paths in the command line's options.
 */
#include "app/FileClash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/CommandLine.h"

namespace fitgame {
namespace {

FileClash::Id FromStat(const struct stat& st, std::string name = {}) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), std::move(name),
          S_ISCHR(st.st_mode)};
}

FileClash::Id IdOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return FromStat(st);
  // Not there yet: the folder it would be made in, and its name there.
  namespace fs = std::filesystem;
  fs::path p = fs::path(path).lexically_normal();
  // A trailing slash leaves no filename: "out/" becomes "out" here, which then gives the folder
  // "." and the name "out".
  if (!p.has_filename()) p = p.parent_path();
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (::stat(dir.c_str(), &st) == 0) return FromStat(st, p.filename().string());
  // Neither is there: nothing can be written, so only the same text clashes.
  return {0, 0, fs::absolute(p).lexically_normal().string(), false};
}

}  // namespace

void FileClash::Input(const std::string& flag, const std::string& path) {
  if (!path.empty()) inputs_.push_back({flag, IdOf(path)});
}

void FileClash::Output(const std::string& flag, const std::string& path) {
  if (!path.empty()) outputs_.push_back({flag, IdOf(path)});
}

void FileClash::Stdin() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) == 0) inputs_.push_back({"standard input", FromStat(st)});
}

std::string FileClash::Check() const {
  for (size_t i = 0; i < outputs_.size(); ++i) {
    const Entry& out = outputs_[i];
    // Testing the output alone is enough: an entry with an equal identity is the same device.
    if (out.id.device) continue;
    for (const Entry& in : inputs_)
      if (in.id == out.id)
        return out.flag + " and " + in.flag + " name the same file: writing it would destroy what the run reads";
    // Only earlier outputs are compared, so each pair is met once and the message names the flags
    // in the order they were added.
    for (size_t j = 0; j < i; ++j)
      if (outputs_[j].id == out.id)
        return outputs_[j].flag + " and " + out.flag + " name the same file: one would overwrite the other";
  }
  return {};
}

std::string CheckRunFiles(const Options& o) {
  FileClash files;
  files.Input("--script", o.script);
  files.Input("--replay", o.replay);
  files.Stdin();
  files.Output("--record", o.record);
  files.Output("--workout-out", o.workoutOut);
  files.Output("--screenshot", o.screenshot);
  files.Output("--history-db", o.historyDb);
  files.Output("--out", o.exportOut);
  return files.Check();
}

}  // namespace fitgame
