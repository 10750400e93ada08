/*
 * Percent-encodes a text byte by byte, after converting it from GBK to UTF-8 when asked, and keeps
 * the safe bytes as they are only when keep_safe is set.
 */
#include "text/url_encode.h"

#include "text/code_page_text.h"

namespace {

bool is_safe_byte(unsigned char b) {
  return (b >= 0x2D && b <= 0x39 && b != 0x2F) || (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A);
}

}  // namespace

Text url_encode(const Text& text, bool keep_safe, bool utf8) {
  if (text.empty()) return {};
  const Text bytes = utf8 ? gbk_to_utf8(text) : text;
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  Text out;
  // At most three output bytes for each input byte.
  out.reserve(3 * bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (keep_safe && is_safe_byte(b)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHexDigits[b >> 4]);
      out.push_back(kHexDigits[b & 0x0F]);
    }
  }
  return out;
}
