// Press-and-hold on a button, driven as the window and the protocol drive it:
// through the element's pointer handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/HoldListener.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// Runs a hold listener on a button in a test world and checks which down, hold and up calls
// arrive, and in what order. HoldRig sends all three events to one string log. The tests press and
// release through the element's PointerHandler, step frames in between, then read the log. The
// callbacks capture the rig's this, so a rig must stay where it was built.
struct HoldRig {
  test::TestWorld tw;
  SceneObject* obj = nullptr;
  Button* button = nullptr;
  HoldListener* hold = nullptr;
  std::vector<std::string> calls;
  HoldRig() {
    obj = tw.world.CreateObject("btLeft");
    button = obj->AddComponent<Button>();
    hold = HoldListener::Get(*obj);
    hold->onPointerDown.Add([this] { calls.push_back("down"); });
    hold->onHold.Add([this] { calls.push_back("hold"); });
    hold->onPointerUp.Add([this] { calls.push_back("up"); });
  }
  // Dereferences without a check: the rig itself adds only the button and the listener, and the
  // first test asserts that a handler is then present.
  PointerHandler& pointer() { return *obj->GetComponent<PointerHandler>(); }
  // Empties the log as it is read, so each expectation sees only the calls made since the previous
  // take.
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST(HoldListener, IsFoundOrAddedWithItsPointerHandler) {
  HoldRig r;
  ASSERT_NE(r.obj->GetComponent<PointerHandler>(), nullptr);
  EXPECT_EQ(HoldListener::Get(*r.obj), r.hold) << "a second Get finds the first listener";
  EXPECT_EQ(r.obj->components().size(), 3u) << "button, pointer handler, listener: nothing twice";
}

TEST(HoldListener, HoldsOncePerFrameBetweenDownAndUp) {
  HoldRig r;
  r.tw.Frames(2);
  EXPECT_TRUE(r.take().empty());
  ASSERT_TRUE(r.pointer().PointerDown());
  EXPECT_EQ(r.take(), (Calls{"down"}));
  EXPECT_TRUE(r.hold->isHolding());
  r.tw.Frames(3);
  EXPECT_EQ(r.take(), (Calls{"hold", "hold", "hold"}));
  r.pointer().PointerUp();
  EXPECT_EQ(r.take(), (Calls{"up"}));
  r.tw.Frames(3);
  EXPECT_TRUE(r.take().empty());
  // One second of holding is one hold call per frame of it.
  r.pointer().PointerDown();
  r.tw.Seconds(1.0);
  r.pointer().PointerUp();
  const Calls c = r.take();
  // The log also holds the down and the up, so only the holds are counted. At one per frame, 60
  // also fixes the world's step at 60 frames a second.
  EXPECT_EQ(std::count(c.begin(), c.end(), "hold"), 60);
}

TEST(HoldListener, LetsGoWhenItsElementIsHiddenOrDisabled) {
  struct Case {
    const char* what;
    void (*act)(HoldRig&);
    Calls calls;  // in the frame after the change
  };
  const Case cases[] = {
      {"hidden", [](HoldRig& r) { r.obj->SetActive(false); }, {"up"}},
      {"made non-interactable", [](HoldRig& r) { r.button->interactable = false; }, {"up"}},
      {"listener disabled", [](HoldRig& r) { r.hold->setEnabled(false); }, {"up"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoldRig r;
    r.pointer().PointerDown();
    r.tw.Frames(1);
    // Drops the down and the first hold, leaving only what the change causes.
    r.take();
    c.act(r);
    // A lone up is expected over both frames, so a hold in either one fails the case.
    r.tw.Frames(2);
    EXPECT_EQ(r.take(), c.calls);
    EXPECT_FALSE(r.hold->isHolding());
    EXPECT_FALSE(r.pointer().isPressed()) << "the pointer's later release finds nothing held";
    r.pointer().PointerUp();
    EXPECT_TRUE(r.take().empty()) << "no second up";
  }
}

TEST(HoldListener, ANonInteractableButtonIsNotHeld) {
  HoldRig r;
  r.button->interactable = false;
  r.pointer().PointerDown();
  r.tw.Frames(2);
  r.pointer().PointerUp();
  EXPECT_TRUE(r.take().empty());
  EXPECT_FALSE(r.hold->isHolding());
}

TEST(HoldListener, ADestroyedListenerLeavesItsHandlerUsable) {
  HoldRig r;
  // r.hold must not be used after this; the rest of the test goes through the handler.
  DestroyImmediate(r.hold);
  EXPECT_TRUE(r.pointer().PointerDown());
  r.tw.Frames(1);
  r.pointer().PointerUp();
  EXPECT_TRUE(r.take().empty());
}

}  // namespace
}  // namespace fe
