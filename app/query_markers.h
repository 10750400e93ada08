// The fixed markup by which the query cuts the exposure site's pages. Every marker is matched as exact bytes:
// letter case, spaces and line ends must stand as they are here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// A run of `repeat` copies of `bytes` in a marker.
struct MarkerPiece {
  std::size_t repeat;
  std::string_view bytes;
};

template <std::size_t P>
constexpr std::size_t marker_length(const std::array<MarkerPiece, P>& pieces) {
  std::size_t n = 0;
  for (const MarkerPiece& piece : pieces) n += piece.repeat * piece.bytes.size();
  return n;
}

template <std::size_t N, std::size_t P>
constexpr std::array<char, N> join_marker_pieces(const std::array<MarkerPiece, P>& pieces) {
  std::array<char, N> out{};
  std::size_t at = 0;
  for (const MarkerPiece& piece : pieces) {
    for (std::size_t r = 0; r < piece.repeat; ++r) {
      for (char c : piece.bytes) out[at++] = c;
    }
  }
  return out;
}

// The head of a search-list entry, up to the opening quote of its link.
inline constexpr std::array<MarkerPiece, 16> list_entry_head{{
    {1, "<header class="},
    {1, "\""},
    {1, "clearfix"},
    {1, "\""},
    {1, ">"},
    {1, "\r\n\r\n"},
    {64, " "},
    {1, "<h3 class="},
    {1, "\""},
    {1, "post-title"},
    {1, "\""},
    {1, ">"},
    {1, "\r\n"},
    {72, " "},
    {1, "<a href="},
    {1, "\""},
}};
static_assert(marker_length(list_entry_head) == 199);

inline constexpr std::array<char, 199> list_link_marker_bytes = join_marker_pieces<199>(list_entry_head);

// The list page's first entry up to its link's opening quote.
inline constexpr std::string_view list_link_marker{list_link_marker_bytes.data(), list_link_marker_bytes.size()};

// The link's closing quote and the end of its tag.
inline constexpr std::string_view list_link_end = "\">";

// The report's div, its opening line ended by CR alone: on a CR LF page the body begins with that line's LF.
inline constexpr std::string_view report_start_marker = "<div style=\"min-height:300px;\">\r";
static_assert(report_start_marker.size() == 32);

// The report div's end: "</div>" and then CR LF CR.
inline constexpr std::string_view report_end_marker = "</div>\r\n\r";
static_assert(report_end_marker.size() == 9);
