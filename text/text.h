// The value types that every routine of the program passes around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text: GBK (code page 936) bytes. It never holds a zero byte (every constructor from outside data stops at
// the first one), and the empty text stands for an absent one.
using Text = std::string;

// A byte set: a counted run of bytes that may hold zero bytes (HTTP bodies, file contents, UTF-16 buffers).
using ByteSet = std::vector<std::uint8_t>;

// A text list. Stored 0-based; the routines' 1-based position i is element i - 1.
using TextList = std::vector<Text>;

// A 1-based byte position or a byte count; -1 means "not found".
using Pos = std::ptrdiff_t;
inline constexpr Pos kNotFound = -1;
