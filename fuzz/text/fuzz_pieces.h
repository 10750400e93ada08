// Splits a fuzz input into a flags byte and texts: the bytes after the first are cut at zero bytes, so that each
// piece is a text (no zero byte inside). Each piece lies in a heap block of exactly its size, with no terminator
// behind it, so that a read past its end is caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FuzzPieces {
  std::uint8_t flags = 0;
  std::vector<std::vector<char>> pieces;

  FuzzPieces(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::vector<std::string> cut(count);
    if (size > 0) flags = data[0];
    std::size_t piece = 0;
    for (std::size_t i = 1; i < size; ++i) {
      if (data[i] == 0) {
        if (++piece == count) break;
        continue;
      }
      cut[piece].push_back(static_cast<char>(data[i]));
    }
    for (const std::string& text : cut) pieces.emplace_back(text.begin(), text.end());
  }

  std::string_view text(std::size_t i) const { return {pieces[i].data(), pieces[i].size()}; }
};
