#include "platform/page_memory_watch.h"

#include <unistd.h>

#include <utility>

#include "platform/process_memory.h"

PageMemoryWatch::PageMemoryWatch(PageMemoryBound bound, std::function<void()> own_process_over_bound)
    : bound_(bound),
      own_process_over_bound_(std::move(own_process_over_bound)),
      own_pid_(getpid()),
      thread_([this] { run(); }) {}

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
  // The program itself is looked at through /proc alone: no handle that could end it.
  ProcessHandle process(pid == own_pid_ ? 0 : pid);
  const std::lock_guard lock(mutex_);
  pid_ = process.valid() || pid == own_pid_ ? pid : 0;
  process_ = std::move(process);
}

std::uint64_t PageMemoryWatch::ended_count() const {
  const std::lock_guard lock(mutex_);
  return ended_count_;
}

void PageMemoryWatch::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, bound_.interval, [this] { return stopping_; })) look();
}

// Under the lock: watch() cannot name another process between the reading and the kill.
void PageMemoryWatch::look() {
  if (pid_ <= 0) return;
  const bool over = resident_bytes(pid_) > bound_.max_bytes;
  if (pid_ == own_pid_) {
    // Told as it passes the bound, not while it stays past it: memory a stopped page held is not always given back,
    // and the next page must still load.
    if (over && !own_process_over_ && own_process_over_bound_) own_process_over_bound_();
    own_process_over_ = over;
    return;
  }
  if (!over) return;
  if (process_.kill()) ++ended_count_;
  ended_pid_ = pid_;
  pid_ = 0;
  process_ = ProcessHandle();
}
