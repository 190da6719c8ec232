#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"

namespace fe::test {

// A host that records every call as "method" or "method arg".
class RecordingHost : public HostBridge {
 public:
  std::vector<std::string> calls;
  bool fail = false;
  void Call(const std::string&, const std::string&, const std::string& method,
            const std::optional<std::string>& arg) override {
    calls.push_back(arg ? method + " " + *arg : method);
    if (fail) throw HostError("host failure for the test");
  }
};

// A world with the fixed 60 Hz clock, a recording host and captured log lines.
class TestWorld {
 public:
  explicit TestWorld(WorldOptions opts = {}) : world(opts), host(std::make_shared<RecordingHost>()) {
    world.setHost(host);
    sink_ = log::AddSink([this](std::string_view l) { logs.emplace_back(l); });
  }
  ~TestWorld() { log::RemoveSink(sink_); }

  bool Load(const std::string& sceneName) { return world.scenes().LoadSceneNow(sceneName); }
  // Loads a scene from JSON text (fixture scenes written inside the test).
  bool LoadJson(const std::string& text) {
    auto doc = nlohmann::json::parse(text);
    world.ActivateScene(world.scenes().loader().Load(doc, "<test>"));
    return true;
  }
  void Frames(int n) { world.RunFrames(n); }
  void Seconds(double s) { world.RunSeconds(s); }
  void Send(const std::string& op, const std::string& text, const std::string& object = "") {
    world.messages().Post(object, op, text);
  }
  SceneObject* Find(const std::string& path) { return world.activeScene().FindPath(path); }
  bool Logged(const std::string& part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  World world;
  std::shared_ptr<RecordingHost> host;
  std::vector<std::string> logs;

 private:
  int sink_;
};

}  // namespace fe::test
