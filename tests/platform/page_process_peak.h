// The most memory any page process of the web engine held while this object lived, and how many started: every
// process that the engine's helpers forked for this test process is looked at every 20 ms on a thread of its own,
// so the figure holds while the window's thread is busy and across a page process that ends and is replaced.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class PageProcessPeak {
 public:
  PageProcessPeak();
  ~PageProcessPeak();
  PageProcessPeak(const PageProcessPeak&) = delete;
  PageProcessPeak& operator=(const PageProcessPeak&) = delete;

  // The largest resident size, in bytes, of any one page process so far.
  std::int64_t bytes() const { return peak_.load(); }
  std::int64_t mib() const { return bytes() >> 20; }
  // How many page processes have started since the first look.
  int started() const { return started_.load(); }

 private:
  void sample();

  std::atomic<std::int64_t> peak_{0};
  std::atomic<int> started_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
