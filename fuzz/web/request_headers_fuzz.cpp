// add_default_headers, apply_request_headers, header_name and header_value on any header text and URL.
#include <cstdlib>

#include "fuzz/web/fuzz_input.h"
#include "tests/web/recording_request_object.h"
#include "text/text_ops.h"
#include "web/request_headers.h"

static bool trimmed(const Text& t) { return trim_both_ends(t) == t; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text headers = fuzz_piece(data, size, 0);
  const Text url = fuzz_piece(data, size, 1);
  const Text cookies = fuzz_piece(data, size, 2);
  const Text before = headers;
  add_default_headers(headers, url);
  for (const char* test : {"Accept:", "Referer:", "Accept-Language:", "User-Agent:", "Content-Type:"})
    if (find_text(headers, test) == kNotFound) std::abort();
  if (!before.empty() && headers.compare(0, before.size(), before) != 0) std::abort();
  // The defaults add exactly as many line breaks as lines, and the URL adds none.
  if (find_text(url, "\r\n") == kNotFound && split_text(headers, "\r\n").size() > split_text(before, "\r\n").size() + 5)
    std::abort();

  auto log = std::make_shared<CallLog>();
  RecordingRequestObject object(log, {});
  apply_request_headers(object, headers, cookies);
  for (const Text& line : split_text(headers, "\r\n")) {
    const Text name = header_name(line);
    const Text value = header_value(line);
    if (!trimmed(name) || !trimmed(value)) std::abort();
    if (find_text(line, ":") == kNotFound && (!name.empty() || !value.empty())) std::abort();
  }
  return 0;
}
