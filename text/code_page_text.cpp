#include "text/code_page_text.h"

#include <algorithm>

#include "text/text_ops.h"

namespace {

// The units of a UTF-16 byte set up to and including its first zero unit; when it has none, all its whole units
// and a zero unit added, so that a conversion never reads past its end.
std::u16string terminated_units(const ByteSet& utf16) {
  std::u16string units;
  units.reserve(utf16.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    const auto unit = static_cast<char16_t>(utf16[i] | (utf16[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  units.push_back(u'\0');
  return units;
}

}  // namespace

ByteSet multibyte_to_utf16(const Text& text, unsigned code_page) {
  const int units = multi_byte_to_wide_char(kCpAnsi, 0, text.c_str(), -1, nullptr, 0);
  ByteSet buffer = blank_bytes(2 * static_cast<Pos>(units));
  if (units <= 0) return buffer;
  std::u16string converted(static_cast<std::size_t>(units), u'\0');
  multi_byte_to_wide_char(code_page, 0, text.c_str(), -1, converted.data(), units);
  for (std::size_t i = 0; i < converted.size(); ++i) {
    buffer[2 * i] = static_cast<std::uint8_t>(converted[i] & 0xFF);
    buffer[2 * i + 1] = static_cast<std::uint8_t>(converted[i] >> 8);
  }
  return buffer;
}

Text utf16_to_multibyte(const ByteSet& utf16, unsigned code_page) {
  if (utf16.empty()) return {};
  const std::u16string units = terminated_units(utf16);
  const int n = wide_char_to_multi_byte(kCpAnsi, 0, units.c_str(), -1, nullptr, 0);
  Text buffer = blank_text(2 * static_cast<Pos>(n));
  if (buffer.empty()) return {};
  wide_char_to_multi_byte(code_page, 0, units.c_str(), -1, buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(std::min(buffer.find('\0'), buffer.size()));
  return buffer;
}

Text gbk_to_utf8(const Text& text) { return utf16_to_multibyte(multibyte_to_utf16(text, kCpGbk), kCpUtf8); }
