#pragma once
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "app/LineSource.h"

namespace fitgame {

// The line protocol over TCP: listens on 127.0.0.1 only, serves one client at
// a time (a second one is told so and closed), and keeps listening when a
// client leaves. Lines are read on a thread of their own.
class TcpServer : public LineSource {
 public:
  TcpServer() = default;
  ~TcpServer() override;
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Port 0 picks a free port. False with a reason when it cannot listen.
  bool Listen(int port, std::string& error);
  int port() const { return port_; }
  void Stop();

  // Sends an out line to the client. Lines sent before the first client
  // connects are held for it (the newest kMaxHeldLines); once a client has
  // come, lines sent while none is connected are dropped.
  void Send(const std::string& line);
  static constexpr size_t kMaxHeldLines = 1000;
  // Out lines a client may leave unread; past it the client is dropped (the
  // game never waits for one).
  static constexpr size_t kMaxOutBytes = 4u << 20;
  bool hasClient() const { return client_.load() >= 0; }

  std::optional<std::string> Next(bool block) override;
  bool finished() override { return stopped_ && channel_.closedAndEmpty(); }
  std::string Where() const override { return "tcp line " + std::to_string(number_); }
  bool idle() override { return !hasClient() && channel_.empty(); }
  bool senderGone() override { return !hasClient(); }

 private:
  void serve();
  void dropClient(const std::string& why);
  // Writes what waits for the client without blocking (serve thread); true
  // when the client was dropped for falling too far behind.
  bool flush();

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<int> client_{-1};
  std::mutex sendMutex_;
  std::deque<std::string> held_;  // out lines waiting for the first client
  std::string out_;               // out lines the client has not taken yet
  bool tooFarBehind_ = false;
  size_t heldDropped_ = 0;
  bool hadClient_ = false;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool stopped_ = false;
  int port_ = 0;
  LineChannel channel_;
  long number_ = 0;
};

}  // namespace fitgame
