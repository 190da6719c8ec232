// The outbound link: class by qualified name, static field, method by name
// with zero or one text; every failure reaches the caller as a HostError.
#include <gtest/gtest.h>

#include "engine/host/HostBridge.h"

namespace fe {
namespace {

// Drives a registry bridge through one in-memory object that is registered afresh before each
// test. Calls address it by class, field and method name, and its handlers append to the fixture's
// list, throw, or unregister the object, so a test judges a call by that list or by the HostError
// it catches. The same address is also tried on a bridge with nothing behind it and on one that
// reports calls to an observer.
constexpr const char* kClass = "com.example.Activity";

class HostBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto obj = std::make_shared<HostObject>();
    // Keeps no text and empty text apart: nullopt records "start", while "" records "start " with
    // a trailing space.
    obj->Define("start", [this](const std::optional<std::string>& a) { calls.push_back(a ? "start " + *a : "start"); });
    obj->Define("fail", [](const std::optional<std::string>&) { throw std::runtime_error("machine offline"); });
    obj->Define("leave", [this](const std::optional<std::string>&) { bridge.Unregister(kClass); });
    bridge.Register(kClass, "instance", obj);
  }
  RegistryHostBridge bridge;
  std::vector<std::string> calls;
};

TEST_F(HostBridgeTest, CallsByNameWithZeroOrOneText) {
  bridge.Call(kClass, "instance", "start", std::nullopt);
  bridge.Call(kClass, "instance", "start", "8.5");
  bridge.Call(kClass, "instance", "start", "");
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "start 8.5", "start "}));
}

TEST_F(HostBridgeTest, SaysWhichCallsARegisteredObjectAnswers) {
  EXPECT_TRUE(bridge.Answers(kClass, "instance", "start"));
  EXPECT_FALSE(bridge.Answers(kClass, "instance", "setPower"));
  EXPECT_FALSE(bridge.Answers(kClass, "other", "start"));
  EXPECT_FALSE(bridge.Answers("com.example.Other", "instance", "start"));
}

TEST_F(HostBridgeTest, EveryFailureRaisesToTheCaller) {
  struct Case {
    const char* cls;
    const char* field;
    const char* method;
    const char* message;
  };
  // The first three rows each break one part of the address and keep the others valid; in the last
  // the address is right and the handler itself throws.
  const Case cases[] = {
      {"com.example.Missing", "instance", "start", "host class missing: com.example.Missing"},
      {kClass, "other", "start", "host field missing: com.example.Activity.other"},
      {kClass, "instance", "stop", "host method missing: stop"},
      {kClass, "instance", "fail", "host method fail failed: machine offline"},
  };
  for (const auto& c : cases) {
    try {
      bridge.Call(c.cls, c.field, c.method, std::nullopt);
      // Reached when Call returns normally. A raw runtime_error from the handler would not match
      // the catch below and would fail the test too.
      ADD_FAILURE() << c.message << ": no error";
    } catch (const HostError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(NullHostBridge().Call(kClass, "instance", "start", std::nullopt), HostError);
}

TEST_F(HostBridgeTest, AMethodMayUnregisterItsOwnObject) {
  bridge.Call(kClass, "instance", "leave", std::nullopt);  // ASan: the object outlives its own call
  EXPECT_THROW(bridge.Call(kClass, "instance", "start", std::nullopt), HostError);
}

TEST_F(HostBridgeTest, ObserverSeesEveryCallEvenAFailingOne) {
  std::vector<std::string> seen;
  // The copied registry carries the same handlers, so "start" through it still writes to this
  // fixture's list.
  auto inner = std::make_shared<RegistryHostBridge>(bridge);
  ObservedHostBridge observed(
      inner, [&](const std::string& m, const std::optional<std::string>& a) { seen.push_back(a ? m + " " + *a : m); });
  observed.Call(kClass, "instance", "start", "1");
  // No "nope" is defined, yet it must appear in seen, so the observer has to be told even though
  // the call throws.
  EXPECT_THROW(observed.Call(kClass, "instance", "nope", std::nullopt), HostError);
  EXPECT_EQ(seen, (std::vector<std::string>{"start 1", "nope"}));
}

}  // namespace
}  // namespace fe
