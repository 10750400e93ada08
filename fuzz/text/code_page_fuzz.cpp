// The code page calls and routines on any bytes: no crash, no read outside the input, measure and convert agree.
// Inputs lie in heap blocks of exactly their size, so that a read past the end is caught.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "text/code_page_text.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr unsigned kCodePages[] = {kCpAnsi, kCpGbk, kCpUtf8, 1252};

void decode_and_encode(unsigned code_page, const std::vector<char>& bytes) {
  if (bytes.empty()) return;
  const int length = static_cast<int>(bytes.size());
  const int units = multi_byte_to_wide_char(code_page, 0, bytes.data(), length, nullptr, 0);
  if (units == 0) return;
  check(units <= length);
  std::vector<char16_t> wide(static_cast<std::size_t>(units));
  check(multi_byte_to_wide_char(code_page, 0, bytes.data(), length, wide.data(), units) == units);
  if (units > 1) check(multi_byte_to_wide_char(code_page, 0, bytes.data(), length, wide.data(), units - 1) == 0);
  const int back = wide_char_to_multi_byte(code_page, 0, wide.data(), units, nullptr, 0);
  check(back > 0);
  std::vector<char> narrow(static_cast<std::size_t>(back));
  check(wide_char_to_multi_byte(code_page, 0, wide.data(), units, narrow.data(), back) == back);
  // Every character that a decoding gives encodes and decodes back to itself.
  const int again = multi_byte_to_wide_char(code_page, 0, narrow.data(), back, nullptr, 0);
  std::vector<char16_t> wide_again(static_cast<std::size_t>(again));
  if (again > 0) multi_byte_to_wide_char(code_page, 0, narrow.data(), back, wide_again.data(), again);
  check(wide_again == wide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned code_page = kCodePages[data[0] % 4];
  const std::vector<char> bytes(data + 1, data + size);
  decode_and_encode(code_page, bytes);

  // UTF-16 units straight from the input, unpaired surrogates and all.
  std::vector<char16_t> units(bytes.size() / 2);
  if (!units.empty()) {
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    const int length = static_cast<int>(units.size());
    const int needed = wide_char_to_multi_byte(code_page, 0, units.data(), length, nullptr, 0);
    std::vector<char> narrow(static_cast<std::size_t>(needed));
    if (needed > 0) check(wide_char_to_multi_byte(code_page, 0, units.data(), length, narrow.data(), needed) == needed);
  }

  // The routines, on a text (cut at its first zero byte) and on the raw bytes as a UTF-16 byte set.
  const Text text(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
  const ByteSet utf16 = multibyte_to_utf16(text, code_page);
  check(utf16.size() >= 2 && utf16.size() % 2 == 0);
  utf16_to_multibyte(utf16, code_page);
  utf16_to_multibyte(ByteSet(bytes.begin(), bytes.end()), code_page);
  const Text utf8 = gbk_to_utf8(text);
  check(utf8.size() <= 2 * (text.size() + 1));
  return 0;
}
