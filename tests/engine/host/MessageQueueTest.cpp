// Host messages: posted from any thread, handed on the main thread between
// frames, in arrival order, to a registered method of the named object.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/TypeRegistration.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {

// A receiver with two operations a host may call by name.
class MessageSink : public Component {
 public:
  // Receive appends to all three lists but Ping to this one alone, so equal indexes describe the
  // same message only while Ping is not used.
  std::vector<std::string> got;
  std::vector<std::thread::id> threads;
  std::vector<long> frames;
  void Receive(const std::string& text) {
    got.push_back(text);
    threads.push_back(std::this_thread::get_id());
    // Taken at delivery, not at posting, which lets a test tell in which frame a message was
    // handed over.
    frames.push_back(Time::frameCount());
  }
  void Ping() { got.push_back("ping"); }
  // Records nothing in got; its effect shows in the log line made from the exception's text.
  void Throw(const std::string&) { throw std::runtime_error("bad text"); }
};

}  // namespace fe

using fe::MessageSink;
// Messages find their operation by the strings given here, and the scenes below create the
// component by its type name.
FE_REGISTER(MessageSink) {
  t.Method("Receive", &MessageSink::Receive).Method("Ping", &MessageSink::Ping).Method("Throw", &MessageSink::Throw);
}

namespace fe {
namespace {

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ReceiveMobelData is the queue's default receiver, so messages with an empty object name land
    // there. Cube sits under Canvas so that it can be addressed both by path and by bare name.
    tw.LoadJson(R"({"name":"Host","objects":[
      {"name":"ReceiveMobelData","components":[{"type":"MessageSink"}]},
      {"name":"Canvas","children":[{"name":"Cube","components":[{"type":"MessageSink"}]}]},
      {"name":"Off","active":false,"components":[{"type":"MessageSink"}]}]})");
    receiver = tw.Find("ReceiveMobelData")->GetComponent<MessageSink>();
  }
  test::TestWorld tw;
  // Borrowed from the world in tw, and usable only as long as that object exists.
  MessageSink* receiver = nullptr;
};

TEST_F(MessageQueueTest, DeliveredBetweenFramesOnTheMainThreadInArrivalOrder) {
  // All 4 * 500 = 2000 messages wait in the queue before a frame runs, so its bound must be at
  // least that large or the size check fails.
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([this, t] {
      for (int i = 0; i < kEach; ++i)
        tw.world.messages().Post("", "Receive", std::to_string(t) + ":" + std::to_string(i));
    });
  // With all posters finished, the queue is complete: the emptiness check races with nobody and
  // one frame is enough to deliver everything.
  for (auto& p : posters) p.join();
  EXPECT_TRUE(receiver->got.empty()) << "nothing is handed over outside the frame loop";
  tw.Frames(1);
  ASSERT_EQ(receiver->got.size(), static_cast<size_t>(kThreads * kEach));
  // Holds the number expected next from each thread. The text "2:17" gives t = 2 and i = 17, which
  // must equal next[2]; how the threads interleave is left open.
  std::vector<int> next(kThreads, 0);
  for (auto& text : receiver->got) {
    const int t = std::stoi(text.substr(0, text.find(':')));
    const int i = std::stoi(text.substr(text.find(':') + 1));
    EXPECT_EQ(i, next[t]++) << "each poster's messages keep their order";
  }
  for (auto& id : receiver->threads) EXPECT_EQ(id, std::this_thread::get_id());
  for (auto f : receiver->frames) EXPECT_EQ(f, 1);
}

TEST_F(MessageQueueTest, PostedWhileFramesRunArriveInOrder) {
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 0; i < 2000; ++i) tw.world.messages().Post("", "Receive", std::to_string(i));
    done = true;
  });
  while (!done) tw.Frames(1);
  poster.join();
  // The loop may see done after a frame that ran before the last posts, so one more frame collects
  // what is left.
  tw.Frames(1);
  // Stops the test on a wrong count, which keeps the indexing below within the list.
  ASSERT_EQ(receiver->got.size(), 2000u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(receiver->got[i], std::to_string(i));
}

TEST_F(MessageQueueTest, AddressingAndFailures) {
  struct Case {
    std::string object, operation;
    std::string logged;  // empty: delivered
  };
  // The first three rows are delivered: to the default receiver, by path and by bare name. Ping
  // takes no text, so the "x" sent with it goes unused.
  const Case cases[] = {
      {"", "Ping", ""},
      {"Canvas/Cube", "Receive", ""},
      {"Cube", "Receive", ""},
      {"Nobody", "Receive", "no object Nobody in scene Host; dropped"},
      {"", "NoSuchOperation", "ReceiveMobelData has no such operation; dropped"},
      {"", "Throw", "MessageSink ReceiveMobelData: message Throw failed: bad text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object + ":" + c.operation);
    // Each case counts its own log lines, so those of the case before must go first.
    tw.logs.clear();
    tw.Send(c.operation, "x", c.object);
    // Queued behind the case's message and handed over in the same frame, so it shows that a
    // failure does not stop the rest.
    tw.Send("Receive", "after");  // the next message still arrives
    receiver->got.clear();
    tw.Frames(1);
    if (c.logged.empty()) {
      EXPECT_TRUE(tw.logs.empty());
    } else {
      ASSERT_EQ(tw.logs.size(), 1u);
      EXPECT_NE(tw.logs[0].find(c.logged), std::string::npos) << tw.logs[0];
    }
    ASSERT_FALSE(receiver->got.empty());
    // Looks at the last entry because the Ping case leaves "ping" and "after" in the list.
    EXPECT_EQ(receiver->got.back(), "after");
  }
  // Cube's list is not cleared between cases, so it holds one "x" from the path row and one from
  // the bare name row.
  EXPECT_EQ(tw.Find("Canvas/Cube")->GetComponent<MessageSink>()->got, (std::vector<std::string>{"x", "x"}));
}

TEST(MessageLookup, FollowsEveryChangeOfTheTree) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"Twins","objects":[
    {"name":"Twin","active":false,"components":[{"type":"MessageSink"}]},
    {"name":"Twin","components":[{"type":"MessageSink"}]}]})");
  auto& roots = tw.world.activeScene().roots();
  auto* first = roots[0]->GetComponent<MessageSink>();
  auto* second = roots[1]->GetComponent<MessageSink>();
  struct Case {
    const char* what;
    std::function<void()> change;
    MessageSink* expected;
  };
  // The rows build on each other and must keep their order: each change starts from the tree the
  // row before left. An active twin wins over an inactive one, and between two active twins the
  // earlier root wins.
  const Case cases[] = {
      {"the active one", [] {}, second},
      {"again, unchanged", [] {}, second},
      {"an earlier twin shown", [&] { roots[0]->SetActive(true); }, first},
      {"the earlier twin renamed", [&] { roots[0]->setName("Other"); }, second},
      {"the other renamed back and the later hidden",
       [&] {
         roots[0]->setName("Twin");
         roots[1]->SetActive(false);
       },
       first},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied before the change, so the counts below cover this row's single message.
    first->got.clear();
    second->got.clear();
    c.change();
    tw.Send("Receive", "hi", "Twin");
    tw.Frames(1);
    EXPECT_EQ(first->got.size(), c.expected == first ? 1u : 0u);
    EXPECT_EQ(second->got.size(), c.expected == second ? 1u : 0u);
  }
  // The last row left the second twin hidden, so destroying the first leaves just an inactive
  // match. From here first points to a destroyed component and must not be read.
  DestroyImmediate(roots[0].get());
  tw.Send("Receive", "hi", "Twin");
  tw.Frames(1);
  EXPECT_EQ(second->got.size(), 1u) << "an inactive object is still reached by its path";
}

TEST_F(MessageQueueTest, ReceiverNameIsASetting) {
  EXPECT_EQ(tw.world.messages().receiverName(), "ReceiveMobelData");
  // The setting takes a path as well as a plain name, and redirects messages that name no object.
  tw.world.messages().setReceiverName("Canvas/Cube");
  tw.Send("Receive", "to the cube");
  tw.Frames(1);
  EXPECT_EQ(tw.Find("Canvas/Cube")->GetComponent<MessageSink>()->got, std::vector<std::string>{"to the cube"});
  EXPECT_TRUE(receiver->got.empty());
}

TEST_F(MessageQueueTest, AMessagePostedByAHandlerWaitsForTheNextFrame) {
  auto* p = tw.Find("Canvas")->AddComponent<test::Probe>();
  p->hook = [&](test::Probe&, const std::string& step) {
    // Posts only while exactly one message has arrived. Without the size test each Update would
    // queue another "second".
    if (step == "Update" && receiver->got.size() == 1) tw.Send("Receive", "second");
  };
  tw.Send("Receive", "first");
  tw.Frames(1);
  EXPECT_EQ(receiver->got, std::vector<std::string>{"first"});
  tw.Frames(1);
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(receiver->frames, (std::vector<long>{1, 2}));
}

}  // namespace
}  // namespace fe

namespace fe {
namespace {

// A flood cannot grow the queue: past its bound the newest reading replaces
// the oldest, and other messages are dropped with a log line.
TEST(MessageQueueBounds, ReadingsReplaceTheOldestOthersAreDropped) {
  test::TestWorld tw;  // for the log
  // The first bound is a count of messages, the second a size in bytes; here the count of 4 is the
  // one reached.
  MessageQueue q(4, 1000);
  q.setStateOperation("ReceiveData");
  EXPECT_TRUE(q.Post("", "Echo", "event"));
  // The event and readings 0 to 2 fill the four places. Readings 3 to 9 each push out the oldest
  // reading, so Post keeps returning true while pending stays at 4.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(q.Post("", "ReceiveData", std::to_string(i)));
  EXPECT_EQ(q.pending(), 4u);
  // Readings are still queued at this point, but they give way to a newer reading and not to
  // another operation.
  EXPECT_FALSE(q.Post("", "Echo", "one too many")) << "no reading to give way to it";
  EXPECT_EQ(q.dropped(), 1u);
  EXPECT_TRUE(tw.Logged("the host's queue is full"));
  // By bytes too: one big text takes the room of many.
  MessageQueue small(100, 64);
  EXPECT_TRUE(small.Post("", "Op", std::string(50, 'x')));
  // 50 + 20 bytes of text exceed 64, although one message is far below the count of 100.
  EXPECT_FALSE(small.Post("", "Op", std::string(20, 'y')));
  EXPECT_FALSE(small.Post("", "Op", std::string(100, 'z'))) << "bigger than the whole bound";
  EXPECT_EQ(small.pending(), 1u);
}

TEST(MessageQueueBounds, TheNewestReadingsArriveInOrder) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"Host","objects":[{"name":"ReceiveMobelData","components":[{"type":"MessageSink"}]}]})");
  MessageQueue& q = tw.world.messages();
  // Makes the flood below count as readings; as ordinary messages the later ones would be refused
  // and the earliest kept.
  q.setStateOperation("Receive");
  for (int i = 0; i < 3 * static_cast<int>(MessageQueue::kMaxMessages); ++i) q.Post("", "Receive", std::to_string(i));
  EXPECT_EQ(q.pending(), MessageQueue::kMaxMessages);
  tw.Frames(1);
  auto* sink = tw.Find("ReceiveMobelData")->GetComponent<MessageSink>();
  ASSERT_EQ(sink->got.size(), MessageQueue::kMaxMessages);
  // With a bound of 4, for example, 12 posts numbered 0 to 11 would leave 8 to 11: the first kept
  // is twice the bound, the last three times the bound less one.
  EXPECT_EQ(sink->got.front(), std::to_string(2 * MessageQueue::kMaxMessages));
  EXPECT_EQ(sink->got.back(), std::to_string(3 * MessageQueue::kMaxMessages - 1));
}

}  // namespace
}  // namespace fe
