// Tweens and sequences on game time: easing, start values, several tweens
// on one property, Kill, destroyed targets, and callbacks that outlive
// whoever made them.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// Drives tweens and sequences through a test world's frames and compares target properties,
// callback counts and handle states with values worked out by hand. A test makes a tween or
// sequence, lets frames pass with Seconds or Frames, and only then checks, since nothing moves
// until the world runs. The fixture's members depend on declaration order: the world makes the
// object, and the transform reference comes from the object. That reference dangles once a test
// destroys the object. The tests without the fixture build their own world because they load
// scenes or count frames from the start.
class TweenTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  SceneObject* obj = tw.world.CreateObject("o");
  Transform& t = obj->transform();
};

TEST_F(TweenTest, MovesWithOutQuadOverTheDuration) {
  tween::Move(obj, {10, 0, 0}, 1.f);
  tw.Seconds(0.5);
  EXPECT_NEAR(t.position().x, 7.5f, 1e-3f) << "out-quad: 1 - (1 - 0.5)^2 = 0.75";
  tw.Seconds(0.5);
  EXPECT_EQ(t.position(), glm::vec3(10, 0, 0));
  tw.Seconds(1);
  EXPECT_EQ(t.position(), glm::vec3(10, 0, 0)) << "a finished tween lets go";
}

TEST_F(TweenTest, EachKindReachesItsTarget) {
  SceneObject* parent = tw.world.CreateObject("parent");
  parent->transform().setPosition({0, 10, 0});
  // The parent stands at y = 10, so world and local targets differ: world (1, 2, 3) is local (1,
  // -8, 3). A tween that mixed up the two spaces would miss its check.
  obj->SetParent(parent, false);
  struct Case {
    const char* what;
    std::function<void()> start;
    std::function<void()> check;
  };
  // The cases share one object and run in this order, each starting from where the one before left
  // it.
  const std::vector<Case> cases = {
      {"world position",
       [&] {
         tween::Move(obj, {1, 2, 3}, 0.5f);
       },
       [&] { EXPECT_EQ(t.position(), glm::vec3(1, 2, 3)); }},
      {"local position",
       [&] {
         tween::LocalMove(obj, {1, 2, 3}, 0.5f);
       },
       [&] { EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3)); }},
      {"scale",
       [&] {
         tween::Scale(obj, {2, 3, 4}, 0.5f);
       },
       [&] { EXPECT_EQ(t.localScale(), glm::vec3(2, 3, 4)); }},
      {"local rotation",
       [&] {
         tween::LocalRotate(obj, {0, 90, 0}, 0.5f);
       },
       [&] { EXPECT_NEAR(t.localEulerAngles().y, 90.f, 1e-3f); }},
      {"look-at",
       [&] {
         // The local move left the object at world (1, 12, 3), so this point at y = 12 is level
         // with it and the expected direction runs along (4, 0, 2).
         tween::LookAt(obj, {5, 12, 5}, 0.5f);
       },
       [&] {
         const glm::vec3 want = glm::normalize(glm::vec3(5, 12, 5) - t.position());
         EXPECT_NEAR(glm::dot(t.forward(), want), 1.f, 1e-4f);
         EXPECT_GT(t.up().y, 0.f) << "world up";
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.start();
    tw.Seconds(0.5);
    c.check();
  }
}

TEST_F(TweenTest, LocalRotationTurnsTheShortWay) {
  t.setLocalEulerAngles({0, 350, 0});
  tween::LocalRotate(obj, {0, 10, 0}, 1.f).SetEase(Ease::Linear);
  tw.Seconds(0.5);
  const float y = t.localEulerAngles().y;
  // Rounding may land the angle on either side of the wrap, just above 0 or just below 360, so
  // both ends pass.
  EXPECT_TRUE(y < 1e-2f || y > 359.99f) << "halfway through 20 degrees is 0, not 180; got " << y;
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStarts) {
  tween::Move(obj, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
  t.setPosition({5, 0, 0});  // moved after the tween was made, before it ran
  tw.Seconds(0.5);
  // Start 5, end 10, half way: 7.5. A start value taken when the tween was made would give 5.
  EXPECT_NEAR(t.position().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, LookAtTakesItsEndRotationWhenItStarts) {
  tween::LookAt(obj, {0, 0, 10}, 1.f);
  t.setPosition({10, 0, 0});  // the direction to the point changes before the start
  tw.Seconds(1);
  EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(glm::vec3(-10, 0, 10))), 1.f, 1e-4f);
  // From here the point lies straight along +z, so a look-at still running would turn the object
  // away from the old direction.
  t.setPosition({0, 0, -10});
  tw.Frames(1);
  EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(glm::vec3(-10, 0, 10))), 1.f, 1e-4f)
      << "a finished look-at does not follow";
}

TEST_F(TweenTest, SeveralOnOnePropertyAllRunInStartOrder) {
  std::vector<std::string> order;
  tween::Move(obj, {10, 0, 0}, 1.f).OnComplete([&] { order.push_back("first"); });
  tween::Move(obj, {-10, 0, 0}, 0.5f).OnComplete([&] { order.push_back("second"); });
  tw.Seconds(0.25);
  // A quarter second in, the first tween alone would give about 4.4 and the second about -7.5; the
  // last write of the frame wins.
  EXPECT_LT(t.position().x, 0.f) << "the later-started tween is applied last";
  tw.Seconds(0.25);
  EXPECT_EQ(t.position().x, -10.f);
  tw.Frames(1);
  // With the second gone, the first's own curve shows again at once: about 7.7 just past half a
  // second.
  EXPECT_GT(t.position().x, -10.f) << "the first keeps running once the second is done";
  tw.Seconds(0.5);
  EXPECT_EQ(t.position().x, 10.f);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndIsHarmlessAfterwards) {
  int completed = 0;
  Tween a = tween::Move(obj, {10, 0, 0}, 1.f).OnComplete([&] { ++completed; });
  tw.Seconds(0.5);
  a.Kill();
  const glm::vec3 where = t.position();
  tw.Seconds(1);
  EXPECT_EQ(t.position(), where) << "stays where the killed tween left it";
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(a.IsActive());
  a.Kill();  // killed twice

  Tween b = tween::Scale(obj, {2, 2, 2}, 0.1f).OnComplete([&] { ++completed; });
  tw.Seconds(0.2);
  EXPECT_TRUE(b.IsComplete());
  b.Kill();  // finished, then killed
  // Kill does not take back a completion: a finished tween still reads complete, whereas the one
  // killed midway above does not read active.
  EXPECT_TRUE(b.IsComplete());
  Tween().Kill();  // empty handle
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillBeforeTheFirstFrameNeverTouchesTheTarget) {
  t.setPosition({1, 1, 1});
  tween::Move(obj, {10, 0, 0}, 1.f).Kill();
  tw.Frames(5);
  EXPECT_EQ(t.position(), glm::vec3(1, 1, 1));
}

TEST_F(TweenTest, ADestroyedTargetEndsTheTweenSilently) {
  int completed = 0;
  Tween tw1 = tween::Move(obj, {10, 0, 0}, 1.f).OnComplete([&] { ++completed; });
  tw.Seconds(0.5);
  DestroyImmediate(obj);
  tw.Seconds(1);  // ASan: the tween must not write to the freed object
  // Only the handle may be asked from here on; obj and t refer to freed memory.
  EXPECT_FALSE(tw1.IsActive());
  EXPECT_FALSE(tw1.IsComplete());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tw.world.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, AdvancesOncePerFrameOnGameTime) {
  tween::Move(obj, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
  Time::setTimeScale(0.5f);
  tw.Frames(60);  // half a second of game time
  // 60 frames at half speed make 0.5 s of game time, so a linear move to 10 stands at 5.
  EXPECT_NEAR(t.position().x, 5.f, 1e-3f);
  Time::setTimeScale(0.f);
  tw.Frames(30);
  EXPECT_NEAR(t.position().x, 5.f, 1e-3f) << "paused with the game clock";
}

TEST(TweenFrames, ATweenMadeDuringAFrameStartsInTheNext) {
  test::TestWorld tw;
  SceneObject* o = tw.world.CreateObject("o");
  auto* p = o->AddComponent<test::Probe>();
  int frameMade = 0;
  p->hook = [&](test::Probe& self, const std::string& step) {
    if (step != "Update") return;
    self.hook = nullptr;
    frameMade = static_cast<int>(Time::frameCount());
    // 60 units in one second of 60 Hz frames is one unit a frame, so the position reads as the
    // number of frames the tween has run.
    tween::Move(o, {60, 0, 0}, 1.f).SetEase(Ease::Linear);
  };
  tw.Frames(1);  // Start, Update: the tween is made here
  EXPECT_EQ(o->transform().position().x, 0.f);
  tw.Frames(1);
  EXPECT_NEAR(o->transform().position().x, 1.f, 1e-3f);
  tw.Frames(59);
  EXPECT_EQ(o->transform().position().x, 60.f);
  EXPECT_EQ(Time::frameCount(), frameMade + 60) << "one second of 60 Hz frames after the one it was made in";
}

TEST_F(TweenTest, SequenceRunsCallbacksAtTheirTimesThenCompletes) {
  std::vector<std::pair<std::string, long>> calls;
  // The returned callback runs after mark has returned, so it holds its own copy of the pointer;
  // calls is held by reference and outlives the run.
  auto mark = [&](const char* what) { return [&calls, what] { calls.emplace_back(what, Time::frameCount()); }; };
  Sequence s;
  s.AppendCallback(mark("at 0")).AppendInterval(0.5f).AppendCallback(mark("at 0.5")).AppendInterval(0.5f);
  s.OnComplete(mark("done"));
  tw.Seconds(2);
  // At 60 Hz, 0.5 s falls on frame 30 and 1 s on frame 60; a callback with no wait before it runs
  // in the first frame.
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, long>>{{"at 0", 1}, {"at 0.5", 30}, {"done", 60}}));
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, AKilledSequenceNeverCallsBack) {
  struct Case {
    const char* what;
    double killAt;  // seconds; negative: killed by its own first callback
  };
  const Case cases[] = {{"before it runs", 0}, {"half way", 0.5}, {"by its own callback", -1}};
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    int late = 0;
    Sequence s;
    s.AppendInterval(0.25f).AppendCallback([&] {
      // The next callback is due at the same moment, 0.25 s, so this kill must also stop steps
      // already due.
      if (k.killAt < 0) s.Kill();
    });
    s.AppendCallback([&] { ++late; }).AppendInterval(0.75f).OnComplete([&] { ++late; });
    if (k.killAt >= 0) {
      tw.Seconds(k.killAt);
      s.Kill();
    }
    tw.Seconds(2);
    // Killed at 0.5 s, the callback at 0.25 s has run once but the completion at 1 s has not. The
    // other two kills come before anything is counted.
    EXPECT_EQ(late, k.killAt == 0.5 ? 1 : 0);
    EXPECT_FALSE(s.IsComplete());
  }
}

TEST_F(TweenTest, EmptySequenceHandleIsHarmless) {
  // Built from nullptr the handle is empty, unlike a default-built Sequence, which the tests above
  // use as a live one.
  Sequence none(nullptr);
  EXPECT_FALSE(none);
  none.AppendInterval(1).AppendCallback([] { FAIL() << "an empty handle has nothing to call"; });
  none.Kill();
  EXPECT_FALSE(none.IsActive());
  tw.Seconds(2);
  // Appending to the empty handle must not quietly create a sequence either.
  EXPECT_EQ(tw.world.tweens().activeCount(), 0u);
}

// The pickup pattern: a component schedules a call that holds a Ref to
// itself; its object and then its whole scene go away before the call is due.
class Replacer : public Component {
 public:
  // Points at a counter in the test, outside the scene, so it stays valid after this component is
  // freed.
  int* fired = nullptr;
  int calls = 0;
  void Start() override {
    Ref<Replacer> self(this);
    // Copied to a local because naming the member in the callback would capture this, which is
    // freed before the call is due.
    int* counter = fired;
    // The handle is a temporary; the scheduled sequence runs on without it.
    Sequence().AppendInterval(30).OnComplete([self, counter] {
      ++*counter;
      if (self) ++self->calls;  // never true here: the creator is gone
    });
  }
};

TEST(DelayedCalls, OutliveTheirCreatorAndItsScene) {
  test::TestWorld tw;
  int fired = 0;
  tw.LoadJson(R"({"name":"First","objects":[{"name":"Pickup"}]})");
  auto* r = tw.Find("Pickup")->AddComponent<Replacer>();
  // Must be set before the first frame, as Start reads it there.
  r->fired = &fired;
  tw.Frames(1);
  Destroy(tw.Find("Pickup"));
  tw.Frames(1);
  tw.LoadJson(R"({"name":"Second","objects":[]})");
  tw.Seconds(31);  // ASan: the callback must not reach the freed component
  EXPECT_EQ(fired, 1) << "the call still runs; only its dead target is skipped";
  EXPECT_EQ(tw.world.activeScene().name(), "Second");
}

// A call that belongs to an owner runs only while the owner lives: gone
// before the call is due, however it went, the call is dropped.
TEST(DelayedCalls, BelongingToAnOwnerAreDroppedOnceItIsGone) {
  enum class Gone { Never, Destroyed, SceneReplaced, ByACallbackBefore, ByItsOwnStep };
  struct Case {
    const char* what;
    Gone gone;
    // The owned sequence's steps count 1 and 10, its completion and the
    // owned tween's completion 1 each.
    int calls;
  } cases[] = {
      {"owner alive", Gone::Never, 13},
      {"owner destroyed before the call is due", Gone::Destroyed, 0},
      {"owner's scene replaced", Gone::SceneReplaced, 0},
      {"owner destroyed by a call due in the same frame", Gone::ByACallbackBefore, 0},
      {"owner destroyed by the sequence's own first step: nothing after it", Gone::ByItsOwnStep, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld tw;
    tw.LoadJson(R"({"name":"First","objects":[{"name":"Owner"},{"name":"Moved"}]})");
    SceneObject* owner = tw.Find("Owner");
    const Ref<Object> ref(owner);
    int calls = 0;
    // Made before the owned sequence and due at the same second, so it runs first and the owner is
    // gone when the owned steps come up.
    if (c.gone == Gone::ByACallbackBefore) Sequence().AppendInterval(1).OnComplete([&] { tw.world.DestroyNow(owner); });
    Sequence(ref)
        .AppendInterval(1)
        .AppendCallback([&] {
          // The step under way still finishes and counts 1; the 10, the completion and the tween's
          // completion are then dropped.
          if (c.gone == Gone::ByItsOwnStep) tw.world.DestroyNow(owner);
          ++calls;
        })
        .AppendCallback([&] { calls += 10; })
        .OnComplete([&] { ++calls; });
    // The tween moves another object; the owner only decides whether the completion is called.
    tween::Move(tw.Find("Moved"), {1, 0, 0}, 1).OnComplete(ref, [&] { ++calls; });
    tw.Seconds(0.5);
    if (c.gone == Gone::Destroyed) tw.world.DestroyNow(owner);
    if (c.gone == Gone::SceneReplaced) tw.LoadJson(R"({"name":"Second","objects":[{"name":"Moved"}]})");
    tw.Seconds(1);
    EXPECT_EQ(calls, c.calls);
    // Dropped calls must also leave the active list, not linger there uncalled.
    EXPECT_EQ(tw.world.tweens().activeCount(), 0u);
  }
}

}  // namespace
}  // namespace fe
