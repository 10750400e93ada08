#include "platform/process_memory.h"

#include <unistd.h>

#include <fstream>
#include <string>

std::int64_t resident_bytes(std::int64_t pid) {
  if (pid <= 0) return 0;
  // statm: total size, then resident size, both in pages.
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  std::int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}
