#pragma once
// One of the game's scenes in a session, driven by protocol lines as a host
// or a script would drive it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "AppFixture.h"
#include "app/Protocol.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace apptest {

struct SceneRig {
  fitgame::GameSession session{fitgame::SessionOptions{}};
  Capture out{session};
  fitgame::Protocol protocol{session};

  explicit SceneRig(const std::string& scene) {
    session.SetHost(std::make_shared<fitgame::ProtocolHostBridge>());
    EXPECT_TRUE(session.LoadStartScene(scene)) << scene;
  }
  // Each line as the protocol takes it; @frames and @seconds run frames.
  void Lines(const std::string& text) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      const auto r = protocol.Handle(l, "test", true);
      for (long f = 0; f < r.runFrames; ++f) session.Frame();
      if (r.runSeconds > 0)
        for (long f = std::lround(r.runSeconds * session.fps()); f > 0; --f) session.Frame();
    }
  }
  fe::SceneObject* Find(const std::string& path) { return session.world().activeScene().FindPath(path); }
  // The host calls since the last look, as "host <method> <argument>".
  std::vector<std::string> TakeHostLines() {
    std::vector<std::string> got = out.Starting("host ");
    out.lines.clear();
    return got;
  }
};

}  // namespace apptest
