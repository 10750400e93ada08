/*
 * Rewrites a GBK URL into the bytes sent on the wire. ASCII bytes pass through, except the space,
 * control bytes and DEL, which are percent-encoded. Each run of bytes at or above 0x80 is decoded
 * from GBK to UTF-16, re-encoded as UTF-8, and every resulting byte is percent-encoded. A run that
 * fails to convert drops out of the output.
 */
#include "platform/http_url.h"

#include <vector>

#include "platform/codepage.h"

static void append_percent(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The UTF-8 bytes of a GBK run; a run that cannot be converted gives nothing.
static std::string gbk_run_to_utf8(std::string_view run) {
  const int len = static_cast<int>(run.size());
  // The first call, with no buffer, returns the unit count needed; the second call fills a buffer
  // of that size. The UTF-8 step below works the same way.
  int units = multi_byte_to_wide_char(kCpGbk, 0, run.data(), len, nullptr, 0);
  if (units <= 0) return {};
  std::vector<char16_t> wide(static_cast<std::size_t>(units));
  units = multi_byte_to_wide_char(kCpGbk, 0, run.data(), len, wide.data(), units);
  int bytes = wide_char_to_multi_byte(kCpUtf8, 0, wide.data(), units, nullptr, 0);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  bytes = wide_char_to_multi_byte(kCpUtf8, 0, wide.data(), units, utf8.data(), bytes);
  utf8.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
  return utf8;
}

std::string escape_url_for_request(std::string_view gbk_url) {
  std::string out;
  out.reserve(gbk_url.size());
  std::size_t i = 0;
  while (i < gbk_url.size()) {
    const auto byte = static_cast<unsigned char>(gbk_url[i]);
    if (byte < 0x80) {
      if (byte <= 0x20 || byte == 0x7F) {
        append_percent(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // A run of double-byte characters: a lead byte and its trail byte (whatever it is) make one character.
    std::size_t end = i;
    while (end < gbk_url.size() && static_cast<unsigned char>(gbk_url[end]) >= 0x80)
      end += end + 1 < gbk_url.size() ? 2 : 1;
    if (end > gbk_url.size()) end = gbk_url.size();
    for (unsigned char u : gbk_run_to_utf8(gbk_url.substr(i, end - i))) append_percent(out, u);
    i = end;
  }
  return out;
}
