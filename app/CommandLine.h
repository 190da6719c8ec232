#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fitgame {

enum class HostKind { Sim, Stdio, Tcp, None, Jni, Ftms };

// Everything the command line can say. Defaults are what `fitgame` with no
// arguments does.
struct Options {
  std::string scene;  // name or build index; empty: Home (or build index 1)
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long> frames;
  std::optional<double> fps;
  std::optional<uint64_t> seed;
  HostKind host = HostKind::Sim;
  bool hostGiven = false;
  int tcpPort = 0;                       // 0: any free port (the chosen one is logged)
  std::string ftmsAddress;               // --host ftms:ADDRESS (upper case); empty: the first machine
  std::optional<std::string> hrAddress;  // --hr: an address, or "auto"
  bool scanMachines = false;
  double scanSeconds = 5;
  std::optional<std::string> user;       // JSON object
  std::optional<std::string> sceneInfo;  // JSON object
  std::optional<std::string> machineType;
  std::optional<double> autoSpeed;
  double readingHz = 1.0;
  std::string workoutOut;
  std::string workout;                  // a .zwo file to play
  std::optional<double> ftp;            // W
  std::optional<double> thresholdPace;  // s per km
  std::optional<double> maxSpeed;       // km/h
  std::optional<int> hrTarget;          // bpm
  bool mute = false;
  std::string platform = "desktop";
  std::string quality = "auto";  // low, high or auto
  std::string gl = "core";       // core (OpenGL 3.3) or es3 (OpenGL ES 3.0)
  std::string screenshot;
  std::string record;
  std::string replay;
  std::string script;
  std::string contentDir;
  std::string javaClassPath;
  std::string historyDb;  // empty: the default file
  bool noHistory = false;
  bool listHistory = false;
  std::optional<long long> historyDelete;
  std::string exportWhich;   // a workout id or "last"; empty: no export
  std::string exportFormat;  // "tcx" or "fit"
  std::string exportOut;     // empty: workout-ID.FORMAT in the current folder
  std::string ghost;         // "best", "last" or a workout id; empty: no ghost
  bool checkContent = false;
  bool listScenes = false;
  bool debugUi = false;  // the courses' debug screen and test button shown
  bool help = false;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// "aa:bb:cc:dd:ee:ff" as BlueZ writes it ("AA:BB:..."), or nullopt.
std::optional<std::string> BluetoothAddress(const std::string& text);

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
const char* HostName(HostKind k);

}  // namespace fitgame
