// Ends the web engine's page process once its resident memory passes a bound. It looks on a thread of its own, so
// it acts while the window's thread is held by a request as well: a picture, style sheet or font that never ends
// cannot fill the memory, whatever the page does and whatever the window is busy with.
//
// An engine started with its pages in the program's own process (single-process mode) names the program itself as
// the page process. That process is never ended: the watch tells its owner instead, which can only stop the page's
// loads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/process_handle.h"

// How much a page process may hold, and how often the watch looks.
struct PageMemoryBound {
  std::int64_t max_bytes;
  std::chrono::milliseconds interval;
};

class PageMemoryWatch {
 public:
  // `own_process_over_bound` runs on the watch's thread each time the program's own process, named as the page
  // process, comes to hold more than the bound. It must not call back into the watch.
  PageMemoryWatch(PageMemoryBound bound, std::function<void()> own_process_over_bound);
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
  void look();

  const PageMemoryBound bound_;
  const std::function<void()> own_process_over_bound_;
  const std::int64_t own_pid_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::int64_t pid_ = 0;
  std::int64_t ended_pid_ = 0;
  bool own_process_over_ = false;
  // Held from the moment the process is named, so that only that process can be ended, never one that later
  // takes its number.
  ProcessHandle process_;
  std::uint64_t ended_count_ = 0;
  std::thread thread_;  // last: it starts once every member it reads exists
};
