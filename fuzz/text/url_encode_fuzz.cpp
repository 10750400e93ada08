// url_encode on any text: the escapes decode back to the bytes encoded.
#include <cctype>
#include <cstdlib>

#include "fuzz_pieces.h"
#include "text/code_page_text.h"
#include "text/url_encode.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Maps '0' to '9' and 'A' to 'F' to their values, 'B' giving 11.
int hex_value(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

Text percent_decode(const Text& encoded) {
  Text out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      out.push_back(encoded[i]);
      continue;
    }
    // Every '%' needs two hex digits after it, otherwise the fuzzer records a failure.
    check(i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(encoded[i + 2])));
    out.push_back(static_cast<char>(hex_value(encoded[i + 1]) * 16 + hex_value(encoded[i + 2])));
    i += 2;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzPieces in(data, size, 1);
  const Text text(in.text(0));
  const bool keep_safe = in.flags & 1;
  const bool utf8 = in.flags & 2;
  const Text encoded = url_encode(text, keep_safe, utf8);
  // The bytes the escapes must decode to: empty for an empty text, the UTF-8 form of the GBK text
  // when bit 2 of the flags is set.
  const Text bytes = text.empty() ? Text() : utf8 ? gbk_to_utf8(text) : text;
  // With nothing kept, each byte becomes three characters, so "ab" gives "%61%62", 6 = 3 * 2.
  if (!keep_safe) check(encoded.size() == 3 * bytes.size());
  // Only printable ASCII other than space and '+' may appear, so no byte goes out raw outside that
  // range.
  for (const char c : encoded) check(c > 0x20 && c < 0x7F && c != '+');
  check(percent_decode(encoded) == bytes);
  return 0;
}
