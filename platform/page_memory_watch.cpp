#include "platform/page_memory_watch.h"

#include "platform/process_memory.h"

#include <utility>

PageMemoryWatch::PageMemoryWatch(std::int64_t max_bytes, std::chrono::milliseconds interval)
    : max_bytes_(max_bytes), interval_(interval), thread_([this] { run(); }) {}

PageMemoryWatch::~PageMemoryWatch() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PageMemoryWatch::watch(std::int64_t pid) {
  {
    const std::lock_guard lock(mutex_);
    // The engine may still name a process the watch has ended, until it has seen it go.
    if (pid == pid_ || pid == ended_pid_) return;
  }
  ProcessHandle process(pid);
  const std::lock_guard lock(mutex_);
  pid_ = process.valid() ? pid : 0;
  process_ = std::move(process);
}

std::uint64_t PageMemoryWatch::ended_count() const {
  const std::lock_guard lock(mutex_);
  return ended_count_;
}

void PageMemoryWatch::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
    if (pid_ <= 0) continue;
    // Read under the lock: watch() cannot name another process between the reading and the kill.
    if (resident_bytes(pid_) <= max_bytes_) continue;
    if (process_.kill()) ++ended_count_;
    ended_pid_ = pid_;
    pid_ = 0;
    process_ = ProcessHandle();
  }
}
