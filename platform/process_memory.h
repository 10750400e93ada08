// How much memory another process of the program holds.
#pragma once

#include <cstdint>
#include <string>

// The text of /proc/`pid`/`name` (its first 4 KiB); empty when it cannot be read. Plain reads: the process may go
// while it is read, and a watch on a thread of its own must not meet an exception.
std::string proc_file_text(std::int64_t pid, const char* name);

// The resident memory of process `pid` in bytes; 0 when it cannot be read (no such process).
std::int64_t resident_bytes(std::int64_t pid);
