// The socket plumbing that the loopback fixtures share: a listening socket on 127.0.0.1 with an ephemeral port, one
// thread per accepted connection, and reads and writes that give up as soon as the fixture is stopping.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/received_request.h"

// Owns one file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

// One accepted connection, as its serving routine sees it. Every call returns false (or nothing) once the peer is
// gone or the fixture is stopping.
class FixtureConnection {
 public:
  FixtureConnection(int fd, int stop_fd) : fd_(fd), stop_fd_(stop_fd) {}
  // The next request on the connection: head up to the empty line, then a Content-Length body.
  std::optional<ReceivedRequest> read_request();
  bool send_bytes(std::string_view bytes);
  // Sends `count` copies of `byte` in large pieces.
  bool send_filler(std::size_t count, char byte);
  // Reads until the peer closes, appending to `out`.
  void read_to_end(std::string& out);
  // Blocks until the fixture stops or the peer closes.
  void wait_for_stop();
  // Waits `duration`; false when the fixture is stopping.
  bool pause(std::chrono::milliseconds duration);
  int fd() const { return fd_; }
  int stop_fd() const { return stop_fd_; }

 private:
  bool wait_readable();
  bool wait_writable();
  int fd_;
  int stop_fd_;
  std::string pending_;  // bytes read past the end of the previous request
};

// Listens on 127.0.0.1 (ephemeral port) and runs `serve` on its own thread for each connection. The destructor
// stops every thread and joins it.
class LoopbackListener {
 public:
  using Serve = std::function<void(FixtureConnection&)>;
  explicit LoopbackListener(Serve serve);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  int port() const { return port_; }
  std::size_t connection_count() const;

 private:
  void accept_loop();
  Serve serve_;
  UniqueFd listen_fd_;
  UniqueFd stop_read_;
  UniqueFd stop_write_;
  int port_ = 0;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void reap_finished();  // joins the workers that are done, so long runs do not pile up threads
  mutable std::mutex mutex_;
  std::vector<Worker> workers_;
  std::size_t accepted_ = 0;
  std::thread acceptor_;
};

// Opens a TCP connection to 127.0.0.1:port; an invalid descriptor on failure.
UniqueFd connect_loopback(int port);

// A port on 127.0.0.1 that refuses every connection while this object lives (bound, never listening).
class RefusingPort {
 public:
  RefusingPort();
  int port() const { return port_; }

 private:
  UniqueFd fd_;
  int port_ = 0;
};
