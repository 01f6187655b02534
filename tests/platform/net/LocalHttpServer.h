#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace tw::test {

/// A small HTTP server on 127.0.0.1 for tests: one connection at a time, canned replies by
/// path, unknown paths answered 404. It stops when destroyed.
class LocalHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string headers;        ///< extra header lines, each ending in \r\n
    int delayMs = 0;            ///< wait before answering
    bool contentLength = true;  ///< false: the body ends when the connection closes
  };

  explicit LocalHttpServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    // A server that took no port would make every request fail, and a test of failures pass.
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 8) != 0)
      ADD_FAILURE() << "the local HTTP server cannot listen on 127.0.0.1";
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }

  /// A port on 127.0.0.1 where nothing listens.
  static int UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "no free port on 127.0.0.1";
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  bool WaitReadable(int fd) {
    for (int i = 0; i < 100 && !stop_; ++i) {  // at most 5 s
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }

  void Run() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      Serve(fd);
      close(fd);
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      if (!WaitReadable(fd)) return;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    ++requests_;
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    auto it = routes_.find(path);
    Reply reply = it != routes_.end() ? it->second : Reply{404, "not found", "", 0, true};
    for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nConnection: close\r\n" + reply.headers;
    if (reply.contentLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    std::string all = head + "\r\n" + reply.body;
    for (size_t sent = 0; sent < all.size() && !stop_;) {
      ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client hung up (a body it would not take)
      sent += static_cast<size_t>(n);
    }
  }

  std::map<std::string, Reply> routes_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace tw::test
