#include "platform/process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

std::int64_t resident_bytes(std::int64_t pid) {
  if (pid <= 0) return 0;
  // Plain reads: the process may go while it is read, and the memory watch's thread must not meet an exception.
  const int fd = open(("/proc/" + std::to_string(pid) + "/statm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  // statm: total size, then resident size, both in pages.
  long long size = 0, resident = 0;
  if (std::sscanf(text, "%lld %lld", &size, &resident) != 2) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}
