// Cuts a fuzzer's input into texts: pieces between zero bytes, since a text holds none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/text.h"

// The n-th zero-separated piece of the input (empty when there are fewer pieces).
inline Text fuzz_piece(const std::uint8_t* data, std::size_t size, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    while (start < size && data[start] != 0) ++start;
    if (start == size) return Text();
    ++start;
  }
  std::size_t end = start;
  while (end < size && data[end] != 0) ++end;
  return Text(reinterpret_cast<const char*>(data) + start, end - start);
}
