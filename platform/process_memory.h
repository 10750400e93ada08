// How much memory another process of the program holds.
#pragma once

#include <cstdint>

// The resident memory of process `pid` in bytes; 0 when it cannot be read (no such process).
std::int64_t resident_bytes(std::int64_t pid);
