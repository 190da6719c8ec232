// The machine host's control point sequencing and its reading, without a bus.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ftms/Controller.h"
#include "app/ftms/ReadingState.h"
#include "engine/core/Log.h"

namespace ftms = fitgame::ftms;
using ftms::Command;
using nlohmann::json;

namespace {

// The log lines said while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  // `lines` is declared first, so it exists before the sink can write to it. The lambda holds
  // `this`, so the struct must stay where it was built.
  int sink = fe::log::AddSink([this](std::string_view l) { lines.emplace_back(l); });
  // Without this the log would go on calling a lambda whose `lines` is gone.
  ~LogCapture() { fe::log::RemoveSink(sink); }
  bool Has(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Joined() const {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
  }
};

// The controller with a clock: Send takes the next write, Answer indicates
// the machine's result for it.
struct Rig {
  ftms::Controller c{2.0};
  double now = 0;
  std::vector<std::string> sent;
  // False covers two cases: nothing is queued, or a write still waits for its answer.
  bool Send() {
    auto w = c.Next(now);
    if (!w) return false;
    sent.push_back(ftms::Hex(*w));
    return true;
  }
  void Answer(uint8_t result) {
    const std::string last = sent.back();
    // The op is read back from the text: in "0x08 0x02" the two characters after the first "0x"
    // give 0x08. `sent` must not be empty, so a successful Send has to come before an Answer.
    const uint8_t op = static_cast<uint8_t>(std::stoi(last.substr(2, 2), nullptr, 16));
    const uint8_t value[] = {0x80, op, result};
    c.Response(value);
  }
  // Sends and answers every write with `result` until nothing is left.
  void Drain(uint8_t result = 0x01) {
    while (Send()) Answer(result);
  }
};

}  // namespace

TEST(FtmsController, AsksForControlFirstAndSendsOneWriteAtATime) {
  Rig r;
  r.c.Submit({Command::Kind::Start});
  r.c.Submit({Command::Kind::Speed, 8.5});
  ASSERT_TRUE(r.Send());
  EXPECT_FALSE(r.Send()) << "the next write waits for the answer";
  r.Answer(0x01);
  r.Drain();
  // The test never submits 0x00; the controller puts the control request in front by itself. 8.5
  // km/h goes out in hundredths, 850 or 0x0352, low byte first.
  EXPECT_EQ(r.sent, (std::vector<std::string>{"0x00", "0x07", "0x02 0x52 0x03"}));
  EXPECT_TRUE(r.c.haveControl());
  // Control held: the next op goes on its own.
  r.c.Submit({Command::Kind::Pause});
  r.Drain();
  EXPECT_EQ(r.sent.back(), "0x08 0x02");
  // Three writes before and one now, so control was not requested a second time.
  EXPECT_EQ(r.sent.size(), 4u);
}

TEST(FtmsController, ControlNotPermittedAsksOnceMoreThenGivesUpAndGoesOn) {
  Rig r;
  LogCapture log;
  r.c.Submit({Command::Kind::Start});
  r.c.Submit({Command::Kind::Stop});
  r.Send();
  r.Answer(0x01);  // control granted
  r.Send();
  r.Answer(0x05);  // ... but start refused: not permitted
  r.Send();
  r.Answer(0x01);  // control again
  r.Send();
  r.Answer(0x05);  // start refused again: given up
  r.Drain();       // the stop still goes
  // The refused start is tried once more after a new control request; the stop then follows
  // without a third one.
  EXPECT_EQ(r.sent, (std::vector<std::string>{"0x00", "0x07", "0x00", "0x07", "0x08 0x01"}));
  EXPECT_TRUE(log.Has("the machine refused start (0x07): control not permitted; going on")) << log.Joined();
}

TEST(FtmsController, AMachineThatNeverAnswersHoldsNothingUpPastTheTimeout) {
  Rig r;
  LogCapture log;
  r.c.Submit({Command::Kind::Start});
  r.c.Submit({Command::Kind::Stop});
  ASSERT_TRUE(r.Send());  // request control: no answer
  // The request went out at 0 and the Rig's controller waits 2.0 s, so 1.9 is still inside the
  // wait and 2.1 is past it.
  r.now = 1.9;
  r.c.Tick(r.now);
  EXPECT_FALSE(r.Send());
  r.now = 2.1;
  r.c.Tick(r.now);
  ASSERT_TRUE(r.Send());
  EXPECT_EQ(r.sent.back(), "0x07");
  EXPECT_TRUE(log.Has("no answer to request control within 2 s; going on")) << log.Joined();
  // A late answer to the op given up is not taken for the one in flight.
  const uint8_t late[] = {0x80, 0x00, 0x01};
  // The answer names op 0x00 while 0x07 is in flight, so it does not free the line and the stop
  // stays queued.
  r.c.Response(late);
  EXPECT_FALSE(r.Send());
}

TEST(FtmsController, KeepsOnlyTheNewestQueuedTargetAndABoundedQueue) {
  Rig r;
  LogCapture log;
  r.c.Submit({Command::Kind::Speed, 5});
  r.c.Submit({Command::Kind::Speed, 6});
  r.c.Submit({Command::Kind::Speed, 7});
  r.Drain();
  // 7 km/h is 700, or 0x02bc. The 5 and the 6 were replaced before anything was sent.
  EXPECT_EQ(r.sent, (std::vector<std::string>{"0x00", "0x02 0xbc 0x02"}));
  int taken = 0;
  // Nothing is sent during the loop, so the pauses pile up; unlike targets they do not replace one
  // another. Each one accepted adds 1.
  for (int i = 0; i < 40; ++i) taken += r.c.Submit({Command::Kind::Pause});
  EXPECT_EQ(taken, static_cast<int>(ftms::Controller::kMaxQueued));
  EXPECT_TRUE(log.Has("a command is dropped"));
}

TEST(FtmsController, ADroppedLinkForgetsWhatWasQueuedAndTheControlHeld) {
  Rig r;
  r.c.Submit({Command::Kind::Start});
  r.Drain();
  r.c.Submit({Command::Kind::Speed, 12});
  r.c.Reset("the machine's link dropped");
  EXPECT_FALSE(r.Send()) << "a reconnect sends no speed";
  EXPECT_FALSE(r.c.haveControl());
  r.c.Submit({Command::Kind::Start});
  r.Drain();
  // Two writes before the reset and two after it; the forgotten speed would have made five. Index
  // 2 is therefore the first write after the reset.
  EXPECT_EQ(r.sent.size(), 4u);
  EXPECT_EQ(r.sent[2], "0x00") << "control asked for again after the reconnect";
}

TEST(FtmsReading, CarriesDistanceEnergyAndTimeOnWhenTheMachineStartsItsCountersAgain) {
  ftms::ReadingState s;
  ftms::MachineFields f;
  f.speed = 10;
  f.distance = 480;
  f.energy = 31;
  f.elapsedTime = 170;
  s.Machine(f);
  s.SetLink(false);
  json down = json::parse(s.ReadingJson(0, 0));
  EXPECT_EQ(down["speed"], 0.0) << "the last reading at speed 0 while the link is down";
  EXPECT_EQ(down["distance"], "480");
  s.SetLink(true);
  f.distance = 3;
  f.energy = 0;
  f.elapsedTime = 2;
  s.Machine(f);
  const json up = json::parse(s.ReadingJson(0, 0));
  // The last values before the drop become a base for the new counts: 480 + 3 metres, 31 + 0 for
  // energy, 170 + 2 seconds.
  EXPECT_EQ(up["distance"], "483");
  EXPECT_EQ(up["expendedEnergy"], "31");
  EXPECT_EQ(up["elapsedTime"], "172");
  EXPECT_EQ(up["speed"], 10.0);
}

TEST(FtmsReading, LeavesOutWhatTheMachineNeverSentAndPrefersAFreshStrap) {
  ftms::ReadingState s;
  EXPECT_EQ(json::parse(s.ReadingJson(12.7, 0)), json::parse(R"({"elapsedTime":"12"})"))
      << "the host's clock stands in for a machine that keeps no time";
  ftms::MachineFields f;
  f.speed = 7.256;
  f.heartRate = 90;
  f.incline = 1.5;
  f.resistance = 17;
  s.SetResistanceRange(ftms::Range{1, 32, 1});
  s.Machine(f);
  s.Strap(151, 100);
  json j = json::parse(s.ReadingJson(3, 104));
  // The strap spoke at 100 and is read at 104, still fresh, so 151 wins over the machine's 90.
  // Resistance 17 on 1 to 32 is 16/31 of the way, 51.6, shown as 52; the incline of 1.5 is rounded
  // to 2.
  EXPECT_EQ(j, json::parse(R"({"speed":7.26,"elapsedTime":"3","slop":"2","heartRate":"151","resistance":"52"})"));
  j = json::parse(s.ReadingJson(3, 100 + ftms::ReadingState::kStrapFreshSeconds + 1));
  EXPECT_EQ(j["heartRate"], "90") << "a strap gone quiet gives way to the machine's rate";
  // The speed goes to 0 without a new notification from the machine.
  s.Stopped();
  EXPECT_EQ(json::parse(s.ReadingJson(3, 0))["speed"], 0.0);
}
