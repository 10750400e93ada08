// The Set-Cookie collection of http_request on any response header text, through a recording object.
#include <cstdlib>

#include "fuzz/web/fuzz_input.h"
#include "fuzz/web/merged_form.h"
#include "tests/web/recording_request_object.h"
#include "text/text_ops.h"
#include "web/http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RecordingFactory factory;
  factory.response.header_text = fuzz_piece(data, size, 0);
  Text cookies = fuzz_piece(data, size, 1);
  Text new_cookies, response_headers;
  std::int32_t status = -1;
  http_request({.url = "http://h/",
                .cookies = &cookies,
                .new_cookies = &new_cookies,
                .response_headers = &response_headers,
                .status = &status},
               factory);
  // No letter-case variant of the cookie header name is left, the texts come back spaceless, and the jar is in
  // its merged form.
  if (find_text(response_headers, "Set-Cookie", 1, true) != find_text(response_headers, "Set-Cookie"))
    std::abort();
  if (new_cookies != remove_all_spaces(new_cookies)) std::abort();
  if (!is_merged_form(cookies) || status != 0) std::abort();
  return 0;
}
