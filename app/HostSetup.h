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
namespace ftms {
class FtmsHost;
}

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
  // A real machine's readings come in real time: headless, the clock follows the wall clock.
  bool wallClock() const { return ftms_ != nullptr; }

 private:
  std::unique_ptr<SimHost> sim_;
  std::unique_ptr<TcpServer> tcp_;
  std::unique_ptr<StdinLineSource> stdin_;
  std::unique_ptr<JniHost> jni_;
  std::unique_ptr<ftms::FtmsHost> ftms_;
};

}  // namespace fitgame
