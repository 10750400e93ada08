/*
 * Forks a child that touches the asked amount of memory and then reports over a pipe, so the
 * constructor returns only once that memory is resident. end_signal polls the child without
 * blocking until it ends or time runs out. The destructor kills and reaps a child that end_signal
 * has not reaped.
 */
#include "tests/platform/memory_holder.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>

MemoryHolder::MemoryHolder(std::size_t bytes) {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // Only calls that are safe in the child of a process with threads.
    close(ready[0]);
    if (bytes > 0) {
      void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (memory == MAP_FAILED) _exit(1);
      // Writing every byte makes the pages resident, not just reserved.
      std::memset(memory, 1, bytes);
    }
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  // If fork failed or the child exited before writing, the read does not return 1, so held_ stays
  // false.
  held_ = pid_ > 0 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
}

MemoryHolder::~MemoryHolder() {
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<int> MemoryHolder::end_signal(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!reaped_ && pid_ > 0) {
    reaped_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    if (reaped_ || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!reaped_) return std::nullopt;
  // A child that exited rather than being killed gives 0.
  return WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}
