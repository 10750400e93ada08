#include "platform/http_response_buffer.h"

#include <algorithm>
#include <new>

static std::size_t within_cap(std::int64_t size) {
  return static_cast<std::uint64_t>(size) < kMaxResponseBodyBytes ? static_cast<std::size_t>(size)
                                                                   : kMaxResponseBodyBytes;
}

bool ResponseBuffer::add_body(std::string_view bytes, std::int64_t expected_size) {
  if (bytes.size() > kMaxResponseBodyBytes - body_.size()) return false;
  const std::size_t needed = body_.size() + bytes.size();
  try {
    if (needed > body_.capacity()) {
      // Doubling as a vector would, but never past the cap: a body near the cap must not reserve twice that. An
      // announced length is only a hint; a lying server gets no more than the cap.
      std::size_t wanted = std::max(needed, body_.capacity() * 2);
      if (body_.empty() && expected_size > 0) wanted = std::max(wanted, within_cap(expected_size));
      body_.reserve(std::min(wanted, kMaxResponseBodyBytes));
    }
    body_.insert(body_.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool ResponseBuffer::add_header_line(std::string_view line) {
  if (line.substr(0, 5) == "HTTP/") {
    std::string().swap(header_text_);
    in_header_block_ = true;
    return true;
  }
  if (!in_header_block_) return true;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) in_header_block_ = false;
  // A text stops at its first zero byte.
  line = line.substr(0, line.find('\0'));
  if (line.size() + 2 > kMaxResponseHeaderBytes - header_text_.size()) return false;
  try {
    header_text_.append(line);
    header_text_.append("\r\n");
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void ResponseBuffer::release() {
  ByteSet().swap(body_);
  std::string().swap(header_text_);
  in_header_block_ = false;
}
