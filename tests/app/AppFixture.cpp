/*
 * Gives the app tests a component that reports back, a recorder for session output and small file
 * helpers. A message for the probe names one of the methods registered here, which answers through
 * CallHost, acts on the application, or does both, so a test can check arrival and order from
 * outside. Capture listens to a session's output from its construction to its destruction, and
 * must not outlive that session.
 */
#include "AppFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/host/HostCalls.h"

namespace apptest {

using fitgame::GameSession;

void ProbeReceiver::Start() {
  if (!button) return;
  // The handler holds a Ref and tests it rather than using a bare this, because the button may
  // still be clicked after the probe is gone.
  fe::Ref<ProbeReceiver> self(this);
  button->onClick.Add([self] {
    if (self) CallHost("clicked");
  });
}
void ProbeReceiver::Echo(const std::string& t) { CallHost("echo", t); }
// The number comes from the engine's shared generator, so it depends on the seed and on the draws
// made before it.
void ProbeReceiver::Roll(const std::string&) { CallHost("roll", std::to_string(fe::Random::Engine().Range(0, 1000))); }
void ProbeReceiver::Call(const std::string& method) { CallHost(method); }
void ProbeReceiver::ReceiveUserInfo(const std::string& t) { CallHost("user", t); }
void ProbeReceiver::ReceiveData(const std::string& t) { CallHost("data", t); }
void ProbeReceiver::CloseAndCheckout(const std::string&) {
  CallHost("checkout");
  fe::Application::Get().Quit();
}
void ProbeReceiver::QuitGame(const std::string&) { fe::Application::Get().Quit(); }
void ProbeReceiver::UnloadGame(const std::string&) { fe::Application::Get().Unload(); }

}  // namespace apptest

using apptest::ProbeReceiver;
FE_REGISTER(ProbeReceiver) {
  t.Field("button", &ProbeReceiver::button);
  t.Method("Echo", &ProbeReceiver::Echo);
  t.Method("Roll", &ProbeReceiver::Roll);
  t.Method("Call", &ProbeReceiver::Call);
  t.Method("ReceiveUserInfo", &ProbeReceiver::ReceiveUserInfo);
  t.Method("ReceiveData", &ProbeReceiver::ReceiveData);
  t.Method("CloseAndCheckout", &ProbeReceiver::CloseAndCheckout);
  t.Method("QuitGame", &ProbeReceiver::QuitGame);
  t.Method("UnloadGame", &ProbeReceiver::UnloadGame);
}

namespace apptest {

Capture::Capture(GameSession& s) : session(s) {
  // The sink keeps this pointer, so a Capture must stay where it was made; a copy would also
  // remove the same sink id again.
  id = s.output().AddSink([this](const std::string& l) { lines.push_back(l); });
}
Capture::~Capture() { session.output().RemoveSink(id); }

std::vector<std::string> Capture::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}
bool Capture::Has(const std::string& line) const {
  for (auto& l : lines)
    if (l == line) return true;
  return false;
}
bool Capture::HasPart(const std::string& part) const {
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

std::string ProbeContentDir() { return std::string(FITGAME_SOURCE_DIR) + "/tests/app/content"; }

fitgame::SessionOptions ProbeOptions() {
  fitgame::SessionOptions o;
  o.contentDir = ProbeContentDir();
  return o;
}

// A failed ASSERT leaves only this function, so the calling test carries on after the failure is
// recorded.
void LoadProbe(GameSession& s) { ASSERT_TRUE(s.LoadStartScene("Probe")); }

std::string TempPath(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("fitgame_app_tests_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  // A folder of that name may be left by another run whose process id this
  // one now has: start from nothing whatever it is.
  std::filesystem::remove_all(p);
  return p.string();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace apptest
