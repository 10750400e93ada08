// A child process that holds a known amount of touched memory until it is ended, for the memory watch's tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>

class MemoryHolder {
 public:
  // Forks a child that touches `bytes` of fresh memory, then waits to be ended; returns once the memory is held.
  explicit MemoryHolder(std::size_t bytes);
  // Ends the child if it still runs, and reaps it.
  ~MemoryHolder();
  MemoryHolder(const MemoryHolder&) = delete;
  MemoryHolder& operator=(const MemoryHolder&) = delete;

  pid_t pid() const { return pid_; }
  // The child runs and holds its memory.
  bool held() const { return held_; }
  // The signal that ended the child, once it has ended within `timeout`; nothing while it runs.
  std::optional<int> end_signal(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  bool held_ = false;
  bool reaped_ = false;
  int status_ = 0;
};
