#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace apptest {

// A receiver for fixture scenes: each operation answers with a host call, so
// a test sees what arrived and in which order.
class ProbeReceiver : public fe::Component {
 public:
  fe::Ref<fe::Button> button;  // a click calls the host with "clicked"
  void Start() override;
  void Echo(const std::string& text);              // host "echo <text>"
  void Roll(const std::string& text);              // host "roll <random 0..999>"
  void Call(const std::string& method);            // host "<method>"
  void ReceiveUserInfo(const std::string& text);   // host "user <text>"
  void ReceiveData(const std::string& text);       // host "data <text>"
  void CloseAndCheckout(const std::string& text);  // host "checkout", then quit
  void QuitGame(const std::string& text);
  void UnloadGame(const std::string& text);
};

// tests/app/content: scene "Probe" has the probe on "ReceiveMobelData", a
// button "Canvas/Go" that the probe listens to, a label "Canvas/Label", an
// inactive button "Canvas/Off" and a non-interactable one "Canvas/Stuck".
std::string ProbeContentDir();
fitgame::SessionOptions ProbeOptions();

// The lines a session wrote, collected for a test.
struct Capture {
  explicit Capture(fitgame::GameSession& s);
  ~Capture();
  std::vector<std::string> lines;
  std::vector<std::string> Starting(const std::string& prefix) const;
  bool Has(const std::string& line) const;
  bool HasPart(const std::string& part) const;
  fitgame::GameSession& session;
  int id;
};

// Loads the Probe scene into a session made with ProbeOptions().
void LoadProbe(fitgame::GameSession& s);

// A fresh file in the test's temporary folder.
std::string TempPath(const std::string& name);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

}  // namespace apptest
