#pragma once
#include <memory>
#include <string>

namespace fitgame {

struct Options;
class GameSession;
class LineSource;
class SimHost;
class TcpServer;
class StdinLineSource;
class JniHost;

// Builds the host the command line asks for and joins it to the session.
// Make it before the session and let it outlive it.
class HostSetup {
 public:
  HostSetup();
  ~HostSetup();
  // False with a reason when the host cannot start.
  bool Start(const Options& o, GameSession& session, std::string& error);
  void Stop();
  // The protocol lines this host brings (stdio, tcp), or null.
  LineSource* lineSource();
  SimHost* sim() { return sim_.get(); }

 private:
  std::unique_ptr<SimHost> sim_;
  std::unique_ptr<TcpServer> tcp_;
  std::unique_ptr<StdinLineSource> stdin_;
  std::unique_ptr<JniHost> jni_;
};

}  // namespace fitgame
