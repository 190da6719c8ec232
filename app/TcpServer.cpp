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
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(listen_, 4) < 0) {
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
  dropClient(false);
  for (int* fd : {&listen_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  stopped_ = true;
  channel_.Close();
}

void TcpServer::dropClient(bool midLine) {
  {
    std::lock_guard lock(sendMutex_);
    const int fd = client_.exchange(-1);
    if (fd < 0) return;
    ::close(fd);
  }
  // Outside the lock: the log line itself is sent to clients through Send.
  fe::log::Line(midLine ? "tcp: the client left in the middle of a line; that line was dropped"
                        : "tcp: the client left");
}

void TcpServer::Send(const std::string& line) {
  std::lock_guard lock(sendMutex_);
  const int fd = client_.load();
  if (fd >= 0) {
    sendLocked(fd, line);
  } else if (!hadClient_) {
    held_.push_back(line);
    if (held_.size() > kMaxHeldLines) {
      held_.pop_front();
      ++heldDropped_;
    }
  }
}

void TcpServer::sendLocked(int fd, const std::string& line) {
  std::string data = line + "\n";
  size_t off = 0;
  while (off < data.size()) {
    const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the reader thread notices the closed connection
    off += static_cast<size_t>(n);
  }
}

void TcpServer::serve() {
  LineSplitter splitter;
  char buf[65536];
  long lineNo = 0;
  while (!stopping_) {
    pollfd fds[3] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {client_.load(), POLLIN, 0}};
    const int n = ::poll(fds, client_.load() >= 0 ? 3 : 2, 500);
    if (n < 0 && errno != EINTR) break;
    if (stopping_) break;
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
              sendLocked(c, "log tcp: " + std::to_string(heldDropped_) + " earlier lines were dropped; the last " +
                                std::to_string(held_.size()) + " follow");
            for (const auto& l : held_) sendLocked(c, l);
            held_.clear();
            heldDropped_ = 0;
          }
          fe::log::Line("tcp: a client connected");
        }
      }
    }
    if (client_.load() >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = ::recv(client_.load(), buf, sizeof buf, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) {
        dropClient(splitter.HasPartial());
        splitter.Reset();
        continue;
      }
      splitter.Feed(
          buf, static_cast<size_t>(got),
          [&](const std::string& l) {
            ++lineNo;
            channel_.Push(l);
          },
          [&](size_t bytes) {
            ++lineNo;
            fe::log::Linef("protocol: tcp line {}: a line of {} bytes is longer than {} bytes; skipped", lineNo, bytes,
                           kMaxLineBytes);
            channel_.Push("");
          });
    }
  }
}

std::optional<std::string> TcpServer::Next(bool block) {
  auto l = channel_.Pop(std::chrono::milliseconds(block ? 100 : 0));
  if (l) ++number_;
  return l;
}

}  // namespace fitgame
