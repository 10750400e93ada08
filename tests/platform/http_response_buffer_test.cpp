// The response buffer's header cap, which a libcurl without its own header limit leaves to this buffer alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/http_response_buffer.h"

namespace {

// A header line of `content` bytes and its CR LF, as libcurl hands it over; the buffer keeps content + 2 bytes.
std::string header_line(std::size_t content) { return "X: " + std::string(content - 3, 'v') + "\r\n"; }

}  // namespace

TEST(ResponseBufferHeaders, BlockUpToTheCapIsKeptOneByteMoreFails) {
  // The block is the line and the final empty line, each with CR LF.
  const std::size_t line = kMaxResponseHeaderBytes - 2 - 2;
  struct Case {
    std::size_t extra;
    bool kept;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    ResponseBuffer buffer;
    ASSERT_TRUE(buffer.add_header_line("HTTP/1.1 200 OK\r\n"));
    const bool taken = buffer.add_header_line(header_line(line + c.extra)) && buffer.add_header_line("\r\n");
    EXPECT_EQ(taken, c.kept) << c.extra;
    if (c.kept) {
      EXPECT_EQ(buffer.header_text().size(), kMaxResponseHeaderBytes);
    }
  }
}

TEST(ResponseBufferHeaders, EachStatusLineStartsTheCountAfresh) {
  // Two blocks, each just under the cap, as a redirect or an interim response gives them: only the last is kept.
  ResponseBuffer buffer;
  for (const char* status : {"HTTP/1.1 302 Found\r\n", "HTTP/1.1 200 OK\r\n"}) {
    ASSERT_TRUE(buffer.add_header_line(status));
    ASSERT_TRUE(buffer.add_header_line(header_line(kMaxResponseHeaderBytes - 4)));
    ASSERT_TRUE(buffer.add_header_line("\r\n"));
  }
  EXPECT_EQ(buffer.header_text().size(), kMaxResponseHeaderBytes);
}
