/*
 * Owns one pidfd: opened on construction, closed by the destructor or when a move assignment
 * replaces it. A move takes the descriptor and leaves -1 behind, so only one object ever closes
 * it.
 */
#include "platform/process_handle.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <utility>

// Through syscall(): this glibc declares its pidfd wrappers without C linkage.
ProcessHandle::ProcessHandle(std::int64_t pid)
    : fd_(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0U)) : -1) {}

ProcessHandle::~ProcessHandle() {
  if (fd_ >= 0) close(fd_);
}

ProcessHandle::ProcessHandle(ProcessHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// An empty handle, for example from pid 0 or a failed open, returns false without any system call.
bool ProcessHandle::kill() const {
  return fd_ >= 0 && syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0U) == 0;
}
