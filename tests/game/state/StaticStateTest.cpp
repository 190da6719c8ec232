#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "game/GameState.h"
#include "game/state/StaticState.h"
#include "support/TestWorld.h"

namespace {

bool Registered(const StaticState& s) {
  const auto all = StaticState::All();
  return std::find(all.begin(), all.end(), &s) != all.end();
}

// A static of each kind is in the registry while it exists, holds what it
// was given (a link even once its target is gone), and ResetGameState lets
// go of it.
TEST(StaticState, EachKindRegistersHoldsAndResets) {
  fe::test::TestWorld tw;
  fe::SceneObject* object = tw.world.CreateObject("Linked");
  StaticRef<fe::SceneObject> link{"test link"};
  StaticEvent<int> list{"test list"};
  StaticSlot<std::string> slot{"test slot"};
  int plain = 0;
  static int* plainValue = nullptr;
  plainValue = &plain;
  StaticReset reset{"test value", [] { *plainValue = 0; }};

  for (const StaticState* s : {static_cast<const StaticState*>(&link), static_cast<const StaticState*>(&list),
                               static_cast<const StaticState*>(&slot), static_cast<const StaticState*>(&reset)}) {
    EXPECT_TRUE(Registered(*s)) << s->name();
    EXPECT_FALSE(s->Holds()) << s->name() << " holds something from the start";
  }

  link = object;
  list += [](int) {};
  slot.get() = std::make_shared<std::string>("installed");
  plain = 5;
  EXPECT_TRUE(link.Holds());
  EXPECT_EQ(link.get(), object);
  EXPECT_TRUE(list.Holds());
  EXPECT_TRUE(slot.Holds());
  tw.world.DestroyNow(object);
  EXPECT_FALSE(link) << "a link reads as absent once its target is gone";
  EXPECT_TRUE(link.Holds()) << "but it still points into what was destroyed until a reset";

  ResetGameState();
  EXPECT_FALSE(link.Holds());
  EXPECT_FALSE(list.Holds());
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(slot.Holds());
  EXPECT_EQ(plain, 0) << "a plain value's own reset ran";
}

TEST(StaticState, AStaticLeavesTheRegistryAsItGoes) {
  const StaticState* gone = nullptr;
  {
    StaticEvent<> list{"short-lived"};
    gone = &list;
    ASSERT_TRUE(Registered(list));
  }
  const auto all = StaticState::All();
  EXPECT_EQ(std::find(all.begin(), all.end(), gone), all.end());
  ResetGameState();  // walks only the living
}

// A function's static registers on first use: until then it holds nothing
// to reset, and from then on a reset reaches it.
TEST(StaticState, AFunctionsStaticIsReachedFromItsFirstUse) {
  static auto slot = []() -> StaticSlot<int>& {
    static StaticSlot<int> s{"first use"};
    return s;
  };
  slot().get() = std::make_shared<int>(3);
  EXPECT_TRUE(Registered(slot()));
  ResetGameState();
  EXPECT_FALSE(slot().get());
}

}  // namespace
