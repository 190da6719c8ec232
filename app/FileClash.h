#pragma once
#include <string>
#include <vector>

namespace fitgame {

struct Options;

// Finds a run's output file that is one of its inputs, or another output,
// by identity (device and inode: any name, link or "../" reaches the same
// file), so that writing it cannot destroy what the run reads. An output that
// does not exist yet is known by its folder's identity and its name.
// Character devices (/dev/null, a terminal) never clash: writing one loses
// nothing.
//
//   FileClash files;
//   files.Input("--script", o.script);
//   files.Stdin();
//   files.Output("--record", o.record);
//   if (std::string e = files.Check(); !e.empty()) fail with e, exit 2
class FileClash {
 public:
  // `flag` names the file in the message. An empty path is ignored.
  void Input(const std::string& flag, const std::string& path);
  void Output(const std::string& flag, const std::string& path);
  // Standard input (as the file, pipe or socket it is), named "standard input".
  void Stdin();
  // Empty when no output meets an input or another output; otherwise names
  // the two and says what would be lost.
  std::string Check() const;

  // A file's identity (exposed for tests).
  struct Id {
    unsigned long long dev = 0, ino = 0;
    std::string name;  // the file's name in the folder (dev, ino) when it does not exist yet
    bool device = false;
    bool operator==(const Id& o) const { return dev == o.dev && ino == o.ino && name == o.name; }
  };

 private:
  struct Entry {
    std::string flag;
    Id id;
  };
  std::vector<Entry> inputs_, outputs_;
};

// Every file the command line names, checked as above (stdin included):
// the message for the first clash, or empty.
std::string CheckRunFiles(const Options& o);

}  // namespace fitgame
