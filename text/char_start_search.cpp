#include "text/char_start_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c; }
constexpr bool is_letter(unsigned char c) { return fold(c) >= 'a' && fold(c) <= 'z'; }

struct FoldTable {
  unsigned char folded[256];
  constexpr FoldTable() : folded() {
    for (int c = 0; c < 256; ++c) folded[c] = fold(static_cast<unsigned char>(c));
  }
};
constexpr FoldTable kFold;

bool equal_folded(const char* at, std::string_view folded) {
  for (std::size_t i = 0; i < folded.size(); ++i)
    if (kFold.folded[static_cast<unsigned char>(at[i])] != static_cast<unsigned char>(folded[i])) return false;
  return true;
}

// OR-ing 0x20 maps exactly the two cases of a letter onto its lowercase form, and leaves a folded letter as it is;
// other bytes are compared as they are.
unsigned char case_mask(unsigned char folded_byte) { return is_letter(folded_byte) ? 0x20 : 0x00; }

// First index in [pos, last] at which `folded` matches with letters in either case, or npos. The needle's first and
// last bytes are tested sixteen positions at a time; only positions where both match are compared in full.
std::size_t find_folded(std::string_view text, std::string_view folded, std::size_t pos, std::size_t last) {
  const char* base = text.data();
  const std::size_t tail = folded.size() - 1;
  const auto first = static_cast<unsigned char>(folded.front());
  const auto final = static_cast<unsigned char>(folded.back());
  const unsigned char first_mask = case_mask(first);
  const unsigned char final_mask = case_mask(final);
#if defined(__SSE2__)
  const __m128i first_or = _mm_set1_epi8(static_cast<char>(first_mask));
  const __m128i final_or = _mm_set1_epi8(static_cast<char>(final_mask));
  const __m128i first_is = _mm_set1_epi8(static_cast<char>(first));
  const __m128i final_is = _mm_set1_epi8(static_cast<char>(final));
  for (; pos + 16 <= last + 1; pos += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + pos + tail));
    const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, first_or), first_is),
                                       _mm_cmpeq_epi8(_mm_or_si128(b, final_or), final_is));
    for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(hits)); bits != 0; bits &= bits - 1) {
      const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(bits));
      if (equal_folded(base + at, folded)) return at;
    }
  }
#endif
  for (; pos <= last; ++pos)
    if ((static_cast<unsigned char>(base[pos]) | first_mask) == first &&
        (static_cast<unsigned char>(base[pos + tail]) | final_mask) == final && equal_folded(base + pos, folded))
      return pos;
  return std::string_view::npos;
}

// First index at or after pos at which needle matches byte for byte, or npos.
std::size_t find_exact(std::string_view text, std::string_view needle, std::size_t pos) {
  const void* hit = memmem(text.data() + pos, text.size() - pos, needle.data(), needle.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

}  // namespace

CharStartSearch::CharStartSearch(std::string_view needle_, bool nocase_) : needle(needle_), nocase(nocase_) {
  if (!nocase) return;
  folded.resize(needle.size());
  for (std::size_t i = 0; i < needle.size(); ++i) folded[i] = static_cast<char>(kFold.folded[static_cast<unsigned char>(needle[i])]);
}

std::size_t CharStartSearch::find(std::string_view text, std::size_t from) const {
  const std::size_t n = needle.size();
  if (from > text.size() || text.size() - from < n) return std::string_view::npos;
  const std::size_t last = text.size() - n;  // last index at which the needle fits
  std::size_t anchor = from;                 // a known character start
  for (std::size_t pos = from; pos <= last;) {
    const std::size_t cand = nocase ? find_folded(text, folded, pos, last) : find_exact(text, needle, pos);
    if (cand == std::string_view::npos) return cand;
    // A byte below 0x80 always ends a character, so the run of high bytes in front of cand, back to the anchor,
    // decides: those bytes pair up into characters from the run's first byte, and cand starts a character exactly
    // when the run has an even length. Each run is walked once, since the anchor only moves forward.
    std::size_t q = cand;
    while (q > anchor && is_high_byte(text[q - 1])) --q;
    if (((cand - q) & 1) == 0) return cand;
    anchor = cand + 1;  // cand is a second byte, so the next byte starts a character
    pos = cand + 1;
  }
  return std::string_view::npos;
}
