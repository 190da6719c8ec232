/*
 * Checks that CallHost hands a method name and an optional argument to the host bridge of the
 * current world, under one fixed class and instance field, and that no failure on the way comes
 * back to the caller. ScriptedHost plays the bridge: it notes each call and then throws as told. A
 * test sets its bridge on the world before it calls.
 */
#include <gtest/gtest.h>

#include "game/host/HostCalls.h"
#include "support/TestWorld.h"

namespace {

// Tells the class, field, method and argument of every call, then fails as told.
class ScriptedHost : public fe::HostBridge {
 public:
  std::vector<std::string> seen;
  int failWith = 0;  // 0 none, 1 HostError, 2 another std exception, 3 not an exception type
  void Call(const std::string& cls, const std::string& field, const std::string& method,
            const std::optional<std::string>& arg) override {
    seen.push_back(cls + "." + field + "." + method + (arg ? "(" + *arg + ")" : "()"));
    if (failWith == 1) throw fe::HostError("host says no");
    if (failWith == 2) throw std::out_of_range("host bug");
    // An int is caught only by a catch-all handler, not by one for std::exception.
    if (failWith == 3) throw 42;
  }
};

TEST(CallHost, ReachesTheBridgeClassThroughItsInstanceField) {
  fe::test::TestWorld tw;
  auto host = std::make_shared<ScriptedHost>();
  tw.world.setHost(host);
  CallHost("startMachine");
  CallHost("setSpeed", "7.5");
  EXPECT_EQ(host->seen, (std::vector<std::string>{"com.company.product.OverrideStageActivity.instance.startMachine()",
                                                  "com.company.product.OverrideStageActivity.instance.setSpeed(7.5)"}));
}

TEST(CallHost, EveryFailureIsSwallowedSilently) {
  fe::test::TestWorld tw;
  auto host = std::make_shared<ScriptedHost>();
  tw.world.setHost(host);
  for (int mode : {1, 2, 3}) {
    host->failWith = mode;
    EXPECT_NO_THROW(CallHost("pauseMachine")) << mode;
  }
  tw.world.setHost(std::make_shared<fe::NullHostBridge>());
  EXPECT_NO_THROW(CallHost("uploadScore"));
  // A registry host without the class, and one whose object lacks the method.
  auto registry = std::make_shared<fe::RegistryHostBridge>();
  tw.world.setHost(registry);
  EXPECT_NO_THROW(CallHost("stopMachine"));
  // The object is registered without methods, so the class and field are found and the call fails
  // one step later.
  registry->Register(kHostClass, kHostInstanceField, std::make_shared<fe::HostObject>());
  EXPECT_NO_THROW(CallHost("stopMachine"));
  EXPECT_TRUE(tw.logs.empty()) << "nothing is reported";
}

// No TestWorld is built here, so there is no world to take a bridge from.
TEST(CallHost, WithoutAWorldDoesNothing) { EXPECT_NO_THROW(CallHost("requestUserInfo")); }

}  // namespace
