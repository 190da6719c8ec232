#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/JniHost.h"
#include "game/host/HostCalls.h"

#ifdef FITGAME_TEST_JAVA_CLASSES

using apptest::Capture;

namespace {

// One JVM for the whole test program: a process can start only one.
struct JavaRig {
  JavaRig() : session(apptest::ProbeOptions()), out(session) {
    std::string error;
    host = fitgame::JniHost::Create(FITGAME_TEST_JAVA_CLASSES, session.messages(), error);
    if (!host) {
      ADD_FAILURE() << error;
      return;
    }
    session.SetHost(host->bridge());
    apptest::LoadProbe(session);
  }
  void Call(const std::string& method, std::optional<std::string> arg = std::nullopt) {
    session.world().host().Call(kHostClass, kHostInstanceField, method, arg);
  }
  fitgame::GameSession session;
  Capture out;
  std::unique_ptr<fitgame::JniHost> host;
};

}  // namespace

TEST(JniHost, AWholeExchangeBothWaysThroughARealJvm) {
  JavaRig rig;
  ASSERT_TRUE(rig.host);
  // Game -> Java -> native method -> game -> host call.
  rig.session.messages().Post({"", "Call", "requestUserInfo"});
  rig.session.Frame();
  EXPECT_TRUE(rig.out.Has("host requestUserInfo"));
  rig.session.Frame();  // the answer was posted during delivery: it is delivered in the next frame
  EXPECT_TRUE(rig.out.Has("host requestUserInfo"));
  EXPECT_TRUE(rig.out.Has(R"(host user {"userName":"小明","sex":"1","machineTypeIndex":"1"})"))
      << ::testing::PrintToString(rig.out.lines);

  // Messages sent from a Java thread arrive in order.
  rig.Call("startMachine");
  rig.session.Frame();
  EXPECT_EQ(rig.out.Starting("host data "),
            (std::vector<std::string>{R"(host data {"speed":1.5})", R"(host data {"speed":2.5})",
                                      R"(host data {"speed":3.5})"}));

  // Text beyond ASCII, beyond the BMP, and a NUL survive the trip both ways.
  const std::string text = std::string("速度 8.5km/h \xF0\x9F\x8F\x83 a") + '\0' + "b";
  rig.Call("echo", text);
  rig.session.DeliverPending();
  EXPECT_TRUE(rig.out.Has("host echo " + text));
}

TEST(JniHost, JavaExceptionsAndMissingMethodsComeBackAsHostErrors) {
  JavaRig rig;
  ASSERT_TRUE(rig.host);
  try {
    rig.Call("setIndulgeModel", std::string("on"));
    ADD_FAILURE() << "no HostError";
  } catch (const fe::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("indulge mode is broken: on"), std::string::npos) << e.what();
  }
  EXPECT_THROW(rig.Call("noSuchMethod"), fe::HostError);
  EXPECT_THROW(rig.Call("requestUserInfo", std::string("an argument it does not take")), fe::HostError);
  EXPECT_THROW(rig.session.world().host().Call("com.company.product.NoSuchClass", "instance", "x", std::nullopt),
               fe::HostError);
  EXPECT_THROW(rig.session.world().host().Call(kHostClass, "noSuchField", "x", std::nullopt), fe::HostError);
  // The exception was cleared: the JVM still answers, and the game's own
  // guarded calls just go on.
  rig.Call("requestUserInfo");
  rig.session.messages().Post({"", "Call", "setIndulgeModel"});
  rig.session.Frame();
  rig.session.Frame();
  EXPECT_TRUE(rig.out.HasPart("host user {"));
}

#endif  // FITGAME_TEST_JAVA_CLASSES: set whenever the build has the JNI bridge (FITGAME_JNI, on by default)
