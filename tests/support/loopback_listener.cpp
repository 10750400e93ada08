/*
 * Implements the loopback plumbing. The constructor binds, listens and creates a stop pipe, then
 * starts an acceptor thread that spawns one worker per accepted socket. Every blocking wait polls
 * its socket together with the pipe's read end, so one byte written by the destructor wakes all of
 * them. The destructor then joins the acceptor and, under the mutex, every remaining worker.
 * FixtureConnection keeps bytes read beyond one request in pending_, so later requests and the
 * proxied answers lose nothing.
 */
#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    // The descriptor already held is closed before the other's is taken over; the self check keeps
    // a self-move from closing its own descriptor.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

static sockaddr_in loopback_address(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

static int bound_port(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  // A failed getsockname reports port 0.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

// Binds a fresh TCP socket to 127.0.0.1 with an ephemeral port.
static UniqueFd bind_loopback() {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) throw std::runtime_error("socket failed");
  // Port 0 lets the kernel pick a free ephemeral port, which bound_port reads back later.
  sockaddr_in addr = loopback_address(0);
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    throw std::runtime_error("bind failed");
  return fd;
}

// Waits until `fd` shows `events` or the stop pipe becomes readable; false on stop, hang-up without data or error.
static bool wait_for(int fd, short events, int stop_fd) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
    int n = ::poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Stop is checked before readiness, so a stopping fixture gives up even while data is waiting.
    // Nothing here reads the pipe, so once the byte is written every later wait also fails at
    // once.
    if (fds[1].revents != 0) return false;
    if (fds[0].revents & events) return true;
    // A hang-up that still has data sets POLLIN and returns true above, so the remaining bytes are
    // read first.
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
  }
}

bool FixtureConnection::wait_readable() { return wait_for(fd_, POLLIN, stop_fd_); }
bool FixtureConnection::wait_writable() { return wait_for(fd_, POLLOUT, stop_fd_); }

static std::size_t content_length_of(const ReceivedRequest& request) {
  std::string value = request.header("Content-Length");
  if (value.empty()) return 0;
  // strtoull takes the leading digits; a non-numeric value gives 0, which means no body.
  return static_cast<std::size_t>(std::strtoull(value.c_str(), nullptr, 10));
}

std::optional<ReceivedRequest> FixtureConnection::read_request() {
  char buffer[16384];
  std::size_t head_end;
  // Reads until the head's empty line is buffered; bytes after it stay in pending_ for the body or
  // for the next request.
  while ((head_end = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (!wait_readable()) return std::nullopt;
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    // recv returns 0 when the peer has closed in order.
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  ReceivedRequest request;
  // The head passed on includes its four-byte CR LF CR LF terminator.
  if (!parse_request_head(std::string_view(pending_).substr(0, head_end + 4), request)) return std::nullopt;
  pending_.erase(0, head_end + 4);
  std::size_t length = content_length_of(request);
  // Any body bytes beyond Content-Length stay in pending_ as the start of the next request.
  while (pending_.size() < length) {
    if (!wait_readable()) return std::nullopt;
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  request.body = pending_.substr(0, length);
  pending_.erase(0, length);
  return request;
}

bool FixtureConnection::send_bytes(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!wait_writable()) return false;
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    // Partial sends are normal on a full socket buffer; the loop waits and sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FixtureConnection::send_filler(std::size_t count, char byte) {
  // The piece is at most 1 MiB, e.g. 3 MiB of filler goes out as three calls to send_bytes of 1
  // MiB each.
  const std::string piece(std::min<std::size_t>(count, 1 << 20), byte);
  while (count > 0) {
    std::size_t n = std::min(count, piece.size());
    if (!send_bytes(std::string_view(piece).substr(0, n))) return false;
    count -= n;
  }
  return true;
}

void FixtureConnection::read_to_end(std::string& out) {
  // Bytes already buffered past the last request come first.
  out += pending_;
  pending_.clear();
  char buffer[16384];
  // Ends on close, error or stop, and the caller keeps whatever arrived by then.
  while (wait_readable()) {
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

void FixtureConnection::wait_for_stop() {
  char buffer[4096];
  while (wait_readable()) {
    if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return;
  }
}

bool FixtureConnection::pause(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  for (;;) {
    // Rounded up, so a remainder under a millisecond still polls for 1 ms rather than returning
    // early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return true;
    pollfd stop = {stop_fd_, POLLIN, 0};
    const int n = ::poll(&stop, 1, static_cast<int>(left));
    // A positive result means the stop pipe became readable.
    if (n > 0) return false;
    // After EINTR the loop recomputes what is left of the wait.
    if (n < 0 && errno != EINTR) return false;
  }
}

LoopbackListener::LoopbackListener(Serve serve) : serve_(std::move(serve)) {
  listen_fd_ = bind_loopback();
  if (::listen(listen_fd_.get(), 64) != 0) throw std::runtime_error("listen failed");
  port_ = bound_port(listen_fd_.get());
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  stop_read_ = UniqueFd(pipe_fds[0]);
  stop_write_ = UniqueFd(pipe_fds[1]);
  // The acceptor starts last, after every member it uses is set.
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackListener::~LoopbackListener() {
  char byte = 1;
  (void)!::write(stop_write_.get(), &byte, 1);
  acceptor_.join();
  std::lock_guard lock(mutex_);
  // Workers can finish because every wait they block on also watches the stop pipe.
  for (Worker& w : workers_) w.thread.join();
}

std::size_t LoopbackListener::connection_count() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

void LoopbackListener::reap_finished() {
  auto finished = [](Worker& w) {
    // done is set only after serve returns and the socket is closed, so this join does not block
    // for long.
    if (!w.done->load()) return false;
    w.thread.join();
    return true;
  };
  workers_.erase(std::remove_if(workers_.begin(), workers_.end(), finished), workers_.end());
}

void LoopbackListener::accept_loop() {
  while (wait_for(listen_fd_.get(), POLLIN, stop_read_.get())) {
    int fd = ::accept4(listen_fd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    // A failed accept is skipped and polling resumes.
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    reap_finished();
    ++accepted_;
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The worker owns fd through UniqueFd, which closes it when serve returns and before done is
    // set.
    std::thread thread([this, fd, done] {
      {
        UniqueFd owned(fd);
        FixtureConnection connection(fd, stop_read_.get());
        serve_(connection);
      }
      done->store(true);
    });
    workers_.push_back(Worker{std::move(thread), std::move(done)});
  }
}

UniqueFd connect_loopback(int port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return {};
  sockaddr_in addr = loopback_address(port);
  // A connect to a port with no listener, such as a RefusingPort, fails here and yields the
  // invalid descriptor.
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return {};
  return fd;
}

// The socket is bound but never listens, so the port stays taken while connects to it are refused.
RefusingPort::RefusingPort() : fd_(bind_loopback()), port_(bound_port(fd_.get())) {}
