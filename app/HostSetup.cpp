#include "app/HostSetup.h"

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/JniHost.h"
#include "app/LineSource.h"
#include "app/Protocol.h"
#include "app/SimHost.h"
#include "app/TcpServer.h"
#include "app/ftms/FtmsHost.h"
#include "engine/core/Log.h"
#include "game/host/HostCalls.h"
#include "game/host/MachineCapabilities.h"

namespace fitgame {

namespace {

// What an in-process host's machine takes, by the calls its object answers.
class AnsweredCalls : public MachineCapabilities {
 public:
  explicit AnsweredCalls(std::shared_ptr<const fe::RegistryHostBridge> bridge) : bridge_(std::move(bridge)) {}
  bool TakesTargetPower() const override { return bridge_->Answers(kHostClass, kHostInstanceField, kTargetPowerCall); }

 private:
  std::shared_ptr<const fe::RegistryHostBridge> bridge_;
};

// What an in-process host sends goes through the world's queue, as every host's does.
auto PostsTo(GameSession& session) {
  fe::MessageQueue* messages = &session.messages();
  return [messages](fe::HostMessage m) { messages->Post(std::move(m)); };
}

// A host in this process: its object answers the game's calls, and its
// clock runs with the game's frames.
template <class Host>
void JoinInProcess(Host& host, GameSession& session) {
  auto bridge = std::make_shared<fe::RegistryHostBridge>();
  host.Register(*bridge);
  session.SetHost(bridge);
  MachineCapabilities::Install(std::make_shared<AnsweredCalls>(bridge));
  session.AddTicker([&host](double dt) { host.Advance(dt); });
}

}  // namespace

HostSetup::HostSetup() = default;
HostSetup::~HostSetup() { Stop(); }

bool HostSetup::Start(const Options& o, GameSession& session, std::string& error) {
  switch (o.host) {
    case HostKind::None:
      session.SetHost(nullptr);
      return true;
    case HostKind::Sim: {
      SimHostOptions so;
      so.user = o.user;
      so.sceneInfo = o.sceneInfo;
      so.machineType = o.machineType;
      so.autoSpeed = o.autoSpeed;
      so.readingHz = o.readingHz;
      so.workoutOut = o.workoutOut;
      sim_ = std::make_unique<SimHost>(so, PostsTo(session));
      JoinInProcess(*sim_, session);
      return true;
    }
    case HostKind::Stdio:
      session.SetHost(std::make_shared<ProtocolHostBridge>());
      stdin_ = std::make_unique<StdinLineSource>();
      return true;
    case HostKind::Tcp: {
      tcp_ = std::make_unique<TcpServer>();
      if (!tcp_->Listen(o.tcpPort, error)) return false;
      session.SetHost(std::make_shared<ProtocolHostBridge>());
      TcpServer* tcp = tcp_.get();
      session.output().AddSink([tcp](const std::string& line) { tcp->Send(line); });
      return true;
    }
    case HostKind::Jni: {
      auto host = JniHost::Create(o.javaClassPath, session.messages(), error);
      if (!host) return false;
      jni_ = std::move(host);
      session.SetHost(jni_->bridge());
      // The Java side may choose the history as the game runs.
      session.AddTicker([&session](double) {
        auto choice = JniHost::TakeHistoryRequest();
        if (!choice) return;
        std::string e;
        if (!session.SetHistory(*choice, e)) fe::log::Line("history: " + e + "; no workouts are kept");
      });
      return true;
    }
    case HostKind::Ftms: {
      ftms::FtmsHostOptions fo;
      fo.machineAddress = o.ftmsAddress;
      fo.strapAddress = o.hrAddress;
      fo.user = o.user;
      fo.sceneInfo = o.sceneInfo;
      fo.machineType = o.machineType;
      fo.workoutOut = o.workoutOut;
      auto host = std::make_unique<ftms::FtmsHost>(fo, PostsTo(session));
      if (!host->Start(error)) return false;
      ftms_ = std::move(host);
      JoinInProcess(*ftms_, session);
      return true;
    }
  }
  return false;
}

// The TCP sink stays with the session: the server outlives it, and once
// stopped it sends nothing.
void HostSetup::Stop() {
  if (tcp_) tcp_->Stop();
  if (ftms_) ftms_->Stop();
}

LineSource* HostSetup::lineSource() {
  if (stdin_) return stdin_.get();
  if (tcp_) return tcp_.get();
  return nullptr;
}

}  // namespace fitgame
