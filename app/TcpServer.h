#pragma once
#include <atomic>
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

  // Sends an out line to the client, if one is connected.
  void Send(const std::string& line);
  bool hasClient() const { return client_.load() >= 0; }

  std::optional<std::string> Next(bool block) override;
  bool finished() override { return stopped_ && channel_.closedAndEmpty(); }
  std::string Where() const override { return "tcp line " + std::to_string(number_); }

 private:
  void serve();
  void dropClient(bool midLine);

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<int> client_{-1};
  std::mutex sendMutex_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool stopped_ = false;
  int port_ = 0;
  LineChannel channel_;
  long number_ = 0;
};

}  // namespace fitgame
