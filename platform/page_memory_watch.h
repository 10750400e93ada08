// Ends the web engine's page process once its resident memory passes a bound. It looks on a thread of its own, so
// it acts while the window's thread is held by a request as well: a picture, style sheet or font that never ends
// cannot fill the memory, whatever the page does and whatever the window is busy with.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/process_handle.h"

class PageMemoryWatch {
 public:
  // Looks every `interval` whether the watched process holds more than `max_bytes`.
  PageMemoryWatch(std::int64_t max_bytes, std::chrono::milliseconds interval);
  // Stops looking; a process already ended stays ended.
  ~PageMemoryWatch();
  PageMemoryWatch(const PageMemoryWatch&) = delete;
  PageMemoryWatch& operator=(const PageMemoryWatch&) = delete;

  // Watches process `pid` from now on instead of the one before; 0 or less: none. Naming the process watched, or
  // the one last ended, changes nothing.
  void watch(std::int64_t pid);
  // How many processes the watch has ended so far.
  std::uint64_t ended_count() const;

 private:
  void run();

  const std::int64_t max_bytes_;
  const std::chrono::milliseconds interval_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::int64_t pid_ = 0;
  std::int64_t ended_pid_ = 0;
  // Held from the moment the process is named, so that only that process can be ended, never one that later
  // takes its number.
  ProcessHandle process_;
  std::uint64_t ended_count_ = 0;
  std::thread thread_;  // last: it starts once every member it reads exists
};
