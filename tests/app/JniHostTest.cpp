#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/JniHost.h"
#include "engine/core/Log.h"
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

  // Text beyond ASCII, beyond the BMP, and a NUL survive the trip both ways
  // (the out line shows the NUL escaped, as every echoed control character).
  const std::string text = std::string("速度 8.5km/h \xF0\x9F\x8F\x83 a") + '\0' + "b";
  rig.Call("echo", text);
  rig.session.DeliverPending();
  EXPECT_TRUE(rig.out.Has("host echo 速度 8.5km/h \xF0\x9F\x8F\x83 a\\x00b"))
      << ::testing::PrintToString(rig.out.lines);
}

TEST(JniHost, TheJavaSideChoosesTheHistoryFileOrNone) {
  JavaRig rig;
  ASSERT_TRUE(rig.host);
  EXPECT_FALSE(fitgame::JniHost::TakeHistoryRequest());
  rig.Call("keepHistory", std::string("/data/user/0/app/files/workouts.db"));
  auto chosen = fitgame::JniHost::TakeHistoryRequest();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, std::optional<std::string>("/data/user/0/app/files/workouts.db"));
  EXPECT_FALSE(fitgame::JniHost::TakeHistoryRequest()) << "a choice is taken once";
  rig.Call("keepHistory", std::string(""));
  chosen = fitgame::JniHost::TakeHistoryRequest();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, std::nullopt);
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

TEST(JniHost, FindsTheInstanceFieldWhateverTypeItIsDeclaredWith) {
  JavaRig rig;
  ASSERT_TRUE(rig.host);
  auto& host = rig.session.world().host();
  // Declared as a superclass (package-private) and as an interface (private).
  host.Call("com.company.product.SuperTypedHost", "instance", "requestUserInfo", std::nullopt);
  host.Call("com.company.product.InterfaceTypedHost", "instance", "echo", std::string("x"));
  rig.session.Frame();
  EXPECT_TRUE(rig.out.Has("host echo super-typed")) << ::testing::PrintToString(rig.out.lines);
  EXPECT_TRUE(rig.out.Has("host echo interface-typed x"));

  // Missing or unusable fields fail as host errors, logged once each.
  struct Case {
    const char* cls;
    const char* field;
    const char* logged;
  } cases[] = {
      {"com.company.product.SuperTypedHost", "noSuchField",
       "host field missing: com.company.product.SuperTypedHost.noSuchField"},
      {"com.company.product.SuperTypedHost", "count", "host field missing: com.company.product.SuperTypedHost.count"},
      {"com.company.product.NoSuchHost", "instance", "host class missing: com.company.product.NoSuchHost"},
  };
  std::vector<std::string> logs;
  const int sink = fe::log::AddSink([&](std::string_view l) { logs.emplace_back(l); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    for (int i = 0; i < 3; ++i) EXPECT_THROW(host.Call(c.cls, c.field, "requestUserInfo", std::nullopt), fe::HostError);
    const auto n = std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
      return l.rfind(std::string("jni: ") + c.logged, 0) == 0;
    });
    EXPECT_EQ(n, 1) << ::testing::PrintToString(logs);
  }
  fe::log::RemoveSink(sink);
}

#endif  // FITGAME_TEST_JAVA_CLASSES: set whenever the build has the JNI bridge (FITGAME_JNI, on by default)
