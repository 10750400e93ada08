/*
 * Reads small /proc files with plain system calls and turns the statm line into a resident size in
 * bytes. Any failure along the way yields an empty text or 0.
 */
#include "platform/process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

std::string proc_file_text(std::int64_t pid, const char* name) {
  if (pid <= 0) return {};
  const int fd = open(("/proc/" + std::to_string(pid) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char text[4096];
  // A single read of at most 4096 bytes, so longer files are cut off.
  const ssize_t n = read(fd, text, sizeof text);
  close(fd);
  return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

std::int64_t resident_bytes(std::int64_t pid) {
  // statm: total size, then resident size, both in pages.
  long long size = 0, resident = 0;
  // If the process has gone, the text is empty, sscanf matches nothing, and 0 is returned.
  if (std::sscanf(proc_file_text(pid, "statm").c_str(), "%lld %lld", &size, &resident) != 2) return 0;
  return resident * sysconf(_SC_PAGESIZE);
}
