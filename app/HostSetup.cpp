/*
 * Turns the host choice in the options into live objects and joins them to the session in both
 * directions: a bridge for the game's outgoing calls, and a message queue, ticker or line source
 * for what comes back. One Start call creates at most one of the owned hosts, and lineSource and
 * Stop then go by which pointer is set. The session's callbacks keep raw pointers to these hosts.
 */
#include "app/HostSetup.h"

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/JniHost.h"
#include "app/LineSource.h"
#include "app/Protocol.h"
#include "app/SimHost.h"
#include "app/TcpServer.h"

namespace fitgame {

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
      fe::MessageQueue* messages = &session.messages();
      sim_ = std::make_unique<SimHost>(so, [messages](fe::HostMessage m) { messages->Post(std::move(m)); });
      auto bridge = std::make_shared<fe::RegistryHostBridge>();
      sim_->Register(*bridge);
      session.SetHost(bridge);
      SimHost* sim = sim_.get();
      // The simulator gets its time from the session's ticks, not from a clock set up here.
      session.AddTicker([sim](double dt) { sim->Advance(dt); });
      return true;
    }
    case HostKind::Stdio:
      session.SetHost(std::make_shared<ProtocolHostBridge>());
      stdin_ = std::make_unique<StdinLineSource>();
      return true;
    case HostKind::Tcp: {
      tcp_ = std::make_unique<TcpServer>();
      // Listening comes before the session is touched, so a port that cannot be opened leaves it
      // without a new bridge or sink.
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
      return true;
    }
  }
  return false;
}

// The TCP sink stays with the session: the server outlives it, and once
// stopped it sends nothing.
void HostSetup::Stop() {
  if (tcp_) tcp_->Stop();
}

LineSource* HostSetup::lineSource() {
  if (stdin_) return stdin_.get();
  if (tcp_) return tcp_.get();
  return nullptr;
}

}  // namespace fitgame
