// A handle on one process (a Linux pidfd): a signal sent through it reaches that process or none, never another one
// that has taken its number since.
#pragma once

#include <cstdint>

class ProcessHandle {
 public:
  ProcessHandle() = default;
  // A handle on process `pid`; empty when there is no such process.
  explicit ProcessHandle(std::int64_t pid);
  ~ProcessHandle();
  ProcessHandle(ProcessHandle&& other) noexcept;
  ProcessHandle& operator=(ProcessHandle&& other) noexcept;
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;

  bool valid() const { return fd_ >= 0; }
  // Ends the process at once (SIGKILL); false when it had already gone or the handle is empty.
  bool kill() const;

 private:
  int fd_ = -1;
};
