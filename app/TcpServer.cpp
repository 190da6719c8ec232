#include "app/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace fitgame {

TcpServer::~TcpServer() { Stop(); }

bool TcpServer::Listen(int port, std::string& error) {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  int yes = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from outside the machine
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(listen_, 64) < 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    ::close(listen_);
    listen_ = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) < 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  fe::log::Linef("tcp: listening on 127.0.0.1:{}", port_);
  thread_ = std::thread([this] { serve(); });
  return true;
}

void TcpServer::Stop() {
  // A reader waiting for room in the channel lets go first.
  channel_.Close();
  if (thread_.joinable()) {
    stopping_ = true;
    const char b = 1;
    [[maybe_unused]] ssize_t w = ::write(wake_[1], &b, 1);
    thread_.join();
  }
  // What the client has not taken yet goes out before the connection closes
  // (the last "event quit"), for up to a second.
  for (int waited = 0; waited < 1000; waited += 50) {
    int fd = -1;
    {
      std::lock_guard lock(sendMutex_);
      if (!out_.empty() && !tooFarBehind_) fd = client_.load();
    }
    if (fd < 0) break;
    flush();
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 50);
  }
  dropClient("the game stops");
  for (int* fd : {&listen_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  stopped_ = true;
  channel_.Close();
}

void TcpServer::dropClient(const std::string& why) {
  {
    std::lock_guard lock(sendMutex_);
    const int fd = client_.exchange(-1);
    if (fd < 0) return;
    ::close(fd);
    out_.clear();
    tooFarBehind_ = false;
  }
  // Outside the lock: the log line itself goes to Send.
  fe::log::Line("tcp: " + why);
}

void TcpServer::Send(const std::string& line) {
  bool wake = false;
  {
    std::lock_guard lock(sendMutex_);
    if (client_.load() >= 0) {
      if (tooFarBehind_) return;
      if (out_.size() + line.size() + 1 > kMaxOutBytes) {
        // Never wait for a client that does not read: it is let go instead.
        tooFarBehind_ = true;
        wake = true;
      } else {
        wake = out_.empty();
        out_ += line;
        out_ += '\n';
      }
    } else if (!hadClient_) {
      held_.push_back(line);
      if (held_.size() > kMaxHeldLines) {
        held_.pop_front();
        ++heldDropped_;
      }
    }
  }
  // The serve thread writes; it learns there is something to write.
  if (wake) {
    const char b = 1;
    [[maybe_unused]] ssize_t w = ::write(wake_[1], &b, 1);
  }
}

bool TcpServer::flush() {
  std::unique_lock lock(sendMutex_);
  const int fd = client_.load();
  if (fd < 0) return false;
  if (tooFarBehind_) {
    static const char why[] = "log tcp: you fell more than 4 MB behind the game's lines; disconnected\n";
    [[maybe_unused]] ssize_t w = ::send(fd, why, sizeof why - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    lock.unlock();
    // Its lines not yet run go with it: it is not there to read their answers.
    channel_.Clear();
    dropClient("the client fell more than 4 MB behind reading; it was dropped with its lines not yet run");
    return true;
  }
  while (!out_.empty()) {
    const ssize_t n = ::send(fd, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // full (EAGAIN: later) or gone (the reader notices)
    out_.erase(0, static_cast<size_t>(n));
  }
  return false;
}

void TcpServer::serve() {
  LineSplitter splitter;
  char buf[65536];
  long lineNo = 0;
  while (!stopping_) {
    bool pendingOut = false;
    {
      std::lock_guard lock(sendMutex_);
      pendingOut = !out_.empty() || tooFarBehind_;
    }
    const int client = client_.load();
    pollfd fds[3] = {{listen_, POLLIN, 0},
                     {wake_[0], POLLIN, 0},
                     {client, static_cast<short>(POLLIN | (pendingOut ? POLLOUT : 0)), 0}};
    const int n = ::poll(fds, client >= 0 ? 3 : 2, 500);
    if (n < 0 && errno != EINTR) break;
    if (stopping_) break;
    if (fds[1].revents & POLLIN) {
      char drain[256];
      [[maybe_unused]] ssize_t r = ::read(wake_[0], drain, sizeof drain);
    }
    // The client first: one that just left frees its place for whoever is
    // connecting in the same moment.
    if (client >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = ::recv(client, buf, sizeof buf, MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        dropClient(splitter.HasPartial() ? "the client left in the middle of a line; that line was dropped"
                                         : "the client left");
        splitter.Reset();
      } else if (got > 0) {
        splitter.Feed(
            buf, static_cast<size_t>(got),
            [&](const std::string& l) {
              ++lineNo;
              channel_.Push(l);
            },
            [&](size_t bytes) {
              ++lineNo;
              fe::log::Linef("protocol: tcp line {}: a line of {} bytes is longer than {} bytes; skipped", lineNo,
                             bytes, kMaxLineBytes);
              channel_.Push("");
            });
      }
    }
    // A client dropped here leaves its half line behind, not for the next one.
    if (client_.load() >= 0 && (pendingOut || (fds[2].revents & POLLOUT)) && flush()) splitter.Reset();
    if (fds[0].revents & POLLIN) {
      const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) {
        if (client_.load() >= 0) {
          static const char busy[] = "log tcp: busy: one client at a time\n";
          [[maybe_unused]] ssize_t w = ::send(c, busy, sizeof busy - 1, MSG_NOSIGNAL);
          ::close(c);
        } else {
          {
            // The first client gets what was said before it came.
            std::lock_guard lock(sendMutex_);
            client_ = c;
            hadClient_ = true;
            if (heldDropped_)
              out_ += "log tcp: " + std::to_string(heldDropped_) + " earlier lines were dropped; the last " +
                      std::to_string(held_.size()) + " follow\n";
            for (const auto& l : held_) out_ += l + '\n';
            held_.clear();
            heldDropped_ = 0;
          }
          fe::log::Line("tcp: a client connected");
        }
      }
    }
  }
}

std::optional<std::string> TcpServer::Next(bool block) {
  auto l = channel_.Pop(std::chrono::milliseconds(block ? 100 : 0));
  if (l) ++number_;
  return l;
}

}  // namespace fitgame
