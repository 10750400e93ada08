// Splits a fuzz input into a flags byte and texts: the bytes after the first are cut at zero bytes, so that each
// piece is a text (no zero byte inside).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzPieces {
  std::uint8_t flags = 0;
  std::vector<std::string> texts;

  FuzzPieces(const std::uint8_t* data, std::size_t size, std::size_t count) : texts(count) {
    if (size == 0) return;
    flags = data[0];
    std::size_t piece = 0;
    for (std::size_t i = 1; i < size; ++i) {
      if (data[i] == 0) {
        if (++piece == count) break;
        continue;
      }
      texts[piece].push_back(static_cast<char>(data[i]));
    }
  }
};
