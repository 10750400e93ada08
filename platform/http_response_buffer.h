// One response of the request object as it arrives: its body and its header lines, each within a cap, so that a
// site that sends without end fails the request instead of filling the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

// A 100 MB page reads whole; past this the request fails.
inline constexpr std::size_t kMaxResponseBodyBytes = std::size_t{256} << 20;
// Real header blocks are a few KB; past this the request fails.
inline constexpr std::size_t kMaxResponseHeaderBytes = std::size_t{1} << 20;

class ResponseBuffer {
 public:
  // Appends body bytes. `expected_size` (the announced length, or 0 or less when none) only sizes the first
  // allocation. False, and nothing appended, when the body would pass its cap or memory runs out.
  bool add_body(std::string_view bytes, std::int64_t expected_size);
  // Takes one header line as libcurl hands it over: a status line starts a new block (the last block is the one
  // kept), the empty line ends it, and what comes after it (trailers) is not kept. False past the header cap.
  bool add_header_line(std::string_view line);

  const ByteSet& body() const { return body_; }
  // The block's lines, each ended by CR LF, then the empty line; each line cut at its first zero byte.
  const std::string& header_text() const { return header_text_; }

  // Empties both and gives their memory back.
  void release();

 private:
  ByteSet body_;
  std::string header_text_;
  bool in_header_block_ = false;
};
