#include "tests/platform/page_process_peak.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/process_memory.h"

namespace {

// Parent and start time of every process that can be read now; the start time tells a process from a later one
// that takes its number.
struct ProcessStat {
  long parent = 0;
  unsigned long long start = 0;
};

std::map<long, ProcessStat> processes() {
  std::map<long, ProcessStat> all;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return all;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const std::string line = proc_file_text(pid, "stat");
    // pid (name) state ppid ... starttime (field 22): the name may hold spaces and brackets, so read after its
    // last ')'.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(line.substr(name_end + 1));
    std::string skip;
    ProcessStat stat;
    fields >> skip >> stat.parent;
    for (int field = 5; field < 22; ++field) fields >> skip;
    fields >> stat.start;
    if (fields) all[pid] = stat;
  }
  closedir(proc);
  return all;
}

bool descends_from(long pid, long ancestor, const std::map<long, ProcessStat>& all) {
  for (int depth = 0; depth < 16 && pid > 1; ++depth) {
    const auto it = all.find(pid);
    if (it == all.end()) return false;
    pid = it->second.parent;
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
  std::set<std::pair<long, unsigned long long>> seen;
  for (bool first = true; !stopping_; first = false) {
    const std::map<long, ProcessStat> all = processes();
    for (const auto& [pid, stat] : all) {
      // The engine's helpers are this process's children; its page processes are forked from them.
      if (stat.parent == self || !descends_from(pid, self, all)) continue;
      if (seen.insert({pid, stat.start}).second && !first) ++started_;
      const std::int64_t bytes = resident_bytes(pid);
      if (bytes > peak_) peak_ = bytes;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
