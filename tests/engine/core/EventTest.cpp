// Ordered multicast lists: handlers run in the order added, and a handler
// may change the list while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

TEST(Event, RunsHandlersInOrderAndRemovesById) {
  Event<int> e;
  std::vector<std::string> got;
  e.Add([&](int v) { got.push_back("a" + std::to_string(v)); });
  const int b = e.Add([&](int v) { got.push_back("b" + std::to_string(v)); });
  e += [&](int v) { got.push_back("c" + std::to_string(v)); };
  e.Invoke(1);
  e.Remove(b);
  e.Remove(12345);  // unknown id: nothing
  e(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
  e.Clear();
  EXPECT_TRUE(e.empty());
  // Invoking an emptied list is allowed and runs nothing, so the count stays at the five calls
  // above.
  e.Invoke(3);
  EXPECT_EQ(got.size(), 5u);
}

TEST(Event, HandlersChangingTheListWhileItRuns) {
  struct Case {
    const char* what;
    std::vector<std::string> first, second;  // what runs in two invokes
  };
  // The first list is the invoke during which a makes its change, the second the one after it. So
  // b still runs once after a removed it or cleared the list, and an added c waits for the second
  // invoke.
  const Case cases[] = {
      {"a removes itself", {"a", "b"}, {"b"}},
      {"a removes b", {"a", "b"}, {"a"}},
      {"a adds c", {"a", "b"}, {"a", "b", "c"}},
      {"a clears", {"a", "b"}, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Event<> e;
    std::vector<std::string> got;
    int a = 0, b = 0;
    bool once = false;
    const std::string what = k.what;
    // The ids are captured by reference because they are known only after each Add returns; both
    // are set before the first Invoke reads them.
    a = e.Add([&] {
      got.push_back("a");
      // Limits the change to the first invoke, so the second shows only its effect.
      if (once) return;
      once = true;
      if (what == "a removes itself") e.Remove(a);
      if (what == "a removes b") e.Remove(b);
      if (what == "a adds c") e.Add([&] { got.push_back("c"); });
      if (what == "a clears") e.Clear();
    });
    b = e.Add([&] { got.push_back("b"); });
    e.Invoke();
    EXPECT_EQ(got, k.first) << "the running invoke keeps the list it started with";
    got.clear();
    e.Invoke();
    EXPECT_EQ(got, k.second);
  }
}

// A handler added for an owner gets it, live, and goes with it: never run
// once the owner is destroyed (even by a handler earlier in the same invoke),
// and no longer counted in the list.
TEST(Event, AnOwnersHandlerGoesWithIt) {
  enum class Gone { Never, Before, ByAnEarlierHandler };
  struct Case {
    const char* what;
    Gone gone;
    std::vector<std::string> got;
    size_t left;
  } cases[] = {
      {"owner alive", Gone::Never, {"first", "owned 7", "session"}, 3},
      {"owner destroyed before the invoke", Gone::Before, {"first", "session"}, 2},
      {"owner destroyed by an earlier handler", Gone::ByAnEarlierHandler, {"first", "session"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld tw;
    SceneObject* owner = tw.world.CreateObject("Owner");
    Event<int> e;
    std::vector<std::string> got;
    e.Add([&](int) {
      got.push_back("first");
      if (c.gone == Gone::ByAnEarlierHandler) tw.world.DestroyNow(owner);
    });
    e.Add(*owner, [&](SceneObject& o, int v) { got.push_back("owned " + std::to_string(v) + o.name().substr(5)); });
    e.Add([&](int) { got.push_back("session"); });
    if (c.gone == Gone::Before) tw.world.DestroyNow(owner);
    e.Invoke(7);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(e.size(), c.left);
  }
}

}  // namespace
}  // namespace fe
