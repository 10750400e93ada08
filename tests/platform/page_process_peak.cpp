#include "tests/platform/page_process_peak.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

#include "platform/process_memory.h"

namespace {

// Parent of every process that can be read now.
std::map<long, long> parents() {
  std::map<long, long> parent_of;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return parent_of;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const std::string line = proc_file_text(pid, "stat");
    // pid (name) state ppid ...: the name may hold spaces and brackets, so read after its last ')'.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || name_end + 4 >= line.size()) continue;
    parent_of[pid] = std::strtol(line.c_str() + name_end + 4, nullptr, 10);
  }
  closedir(proc);
  return parent_of;
}

bool descends_from(long pid, long ancestor, const std::map<long, long>& parent_of) {
  for (int depth = 0; depth < 16 && pid > 1; ++depth) {
    const auto it = parent_of.find(pid);
    if (it == parent_of.end()) return false;
    pid = it->second;
    if (pid == ancestor) return true;
  }
  return false;
}


}  // namespace

PageProcessPeak::PageProcessPeak() : thread_([this] { sample(); }) {}

PageProcessPeak::~PageProcessPeak() {
  stopping_ = true;
  thread_.join();
}

void PageProcessPeak::sample() {
  const long self = getpid();
  while (!stopping_) {
    const std::map<long, long> parent_of = parents();
    for (const auto& [pid, parent] : parent_of) {
      // The engine's helpers are this process's children; its page processes are forked from them.
      if (parent == self || !descends_from(pid, self, parent_of)) continue;
      const std::int64_t bytes = resident_bytes(pid);
      if (bytes > peak_) peak_ = bytes;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
