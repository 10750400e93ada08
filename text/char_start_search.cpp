#include "text/char_start_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

inline unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c; }
inline bool is_letter(unsigned char c) { return fold(c) >= 'a' && fold(c) <= 'z'; }

bool equal_folded(const char* at, std::string_view folded) {
  for (std::size_t i = 0; i < folded.size(); ++i)
    if (fold(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(folded[i])) return false;
  return true;
}

// First byte in [p, p + n) that is the lowercase letter `lower` in either case, or n. Eight bytes at a time:
// OR-ing 0x20 maps exactly the two cases of a letter onto its lowercase form.
std::size_t find_letter_either_case(const unsigned char* p, std::size_t n, unsigned char lower) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t pattern = ones * lower;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      w = (w | ones * 0x20) ^ pattern;
      // The lowest flagged byte is exactly the first zero byte of w.
      if (const std::uint64_t zero = (w - ones) & ~w & highs) return i + std::countr_zero(zero) / 8;
    }
  }
  for (; i < n; ++i)
    if ((p[i] | 0x20) == lower) return i;
  return n;
}

// First byte in [p, p + n) equal to `byte`, or n.
std::size_t find_byte(const unsigned char* p, std::size_t n, unsigned char byte) {
  const void* hit = std::memchr(p, byte, n);
  return hit ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - p) : n;
}

}  // namespace

CharStartSearch::CharStartSearch(std::string_view needle_, bool nocase_) : needle(needle_), nocase(nocase_), key_index(0) {
  if (!nocase) return;
  folded.resize(needle.size());
  for (std::size_t i = 0; i < needle.size(); ++i) folded[i] = static_cast<char>(fold(static_cast<unsigned char>(needle[i])));
  // A byte that is no letter can be found with memchr; take the first one there is.
  for (std::size_t i = 0; i < needle.size(); ++i)
    if (!is_letter(static_cast<unsigned char>(needle[i]))) {
      key_index = i;
      break;
    }
}

std::size_t CharStartSearch::find(std::string_view text, std::size_t from) const {
  const std::size_t n = needle.size();
  if (from > text.size() || text.size() - from < n) return std::string_view::npos;
  const std::size_t last = text.size() - n;  // last index at which the needle fits
  const char* base = text.data();
  std::size_t anchor = from;                 // a known character start
  std::size_t pos = from;
  while (pos <= last) {
    // Next byte-wise match at or after pos.
    std::size_t cand;
    if (!nocase) {
      const void* hit = memmem(base + pos, text.size() - pos, needle.data(), n);
      if (!hit) return std::string_view::npos;
      cand = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    } else {
      const unsigned char key = static_cast<unsigned char>(folded[key_index]);
      const unsigned char* scan = reinterpret_cast<const unsigned char*>(base) + pos + key_index;
      const std::size_t span = last - pos + 1;
      const std::size_t off = is_letter(key) ? find_letter_either_case(scan, span, key) : find_byte(scan, span, key);
      if (off == span) return std::string_view::npos;
      cand = pos + off;
      if (!equal_folded(base + cand, folded)) {
        pos = cand + 1;
        continue;
      }
    }
    // A byte below 0x80 always ends a character, so the run of high bytes in front of cand, back to the anchor,
    // decides: those bytes pair up into characters from the run's first byte, and cand starts a character exactly
    // when the run has an even length. Each run is walked once, since the anchor only moves forward.
    std::size_t q = cand;
    while (q > anchor && is_high_byte(base[q - 1])) --q;
    if (((cand - q) & 1) == 0) return cand;
    anchor = cand + 1;  // cand is a second byte, so the next byte starts a character
    pos = cand + 1;
  }
  return std::string_view::npos;
}
