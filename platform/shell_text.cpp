/*
 * Converts between GBK and UTF-8 through UTF-16 with the codepage functions. Each direction takes
 * two passes: first measure the length, then convert into a buffer of that size. Any failed or
 * mismatched step gives an empty string.
 */
#include "platform/shell_text.h"

#include <vector>

#include "platform/codepage.h"

// Through UTF-16, measuring first; explicit lengths, so no terminator is converted.
static std::string convert(std::string_view in, unsigned from_cp, unsigned to_cp) {
  // ASCII reads the same in both.
  bool ascii = true;
  // Pure ASCII, including the empty input, is returned unchanged without calling the converters.
  for (char c : in) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(in);
  const int len = static_cast<int>(in.size());
  const int units = multi_byte_to_wide_char(from_cp, 0, in.data(), len, nullptr, 0);
  if (units <= 0) return {};
  std::vector<char16_t> wide(static_cast<std::size_t>(units));
  // A second pass that converts a different count than was measured is treated as failure.
  if (multi_byte_to_wide_char(from_cp, 0, in.data(), len, wide.data(), units) != units) return {};
  const int bytes = wide_char_to_multi_byte(to_cp, 0, wide.data(), units, nullptr, 0);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  if (wide_char_to_multi_byte(to_cp, 0, wide.data(), units, out.data(), bytes) != bytes) return {};
  return out;
}

std::string utf8_from_gbk(std::string_view gbk) { return convert(gbk, kCpGbk, kCpUtf8); }

Text gbk_from_utf8(std::string_view utf8) { return convert(utf8, kCpUtf8, kCpGbk); }
