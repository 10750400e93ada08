// add_default_headers, apply_request_headers, header_name and header_value on any header text and URL.
#include <cstdlib>

#include "fuzz/web/fuzz_input.h"
#include "tests/web/recording_request_object.h"
#include "text/text_ops.h"
#include "web/request_headers.h"

// True when trim_both_ends leaves the text unchanged.
static bool trimmed(const Text& t) { return trim_both_ends(t) == t; }

// What the defaults appended: lines that each start with a default's name and hold no CR or LF of their own,
// whatever the URL holds.
static bool only_default_lines(std::string_view added) {
  static constexpr std::string_view kNames[] = {"Accept: ", "Referer: ", "Accept-Language: ", "User-Agent: ",
                                                "Content-Type: "};
  // A leading CR LF is skipped, as it may join the added lines to the earlier headers.
  std::size_t start = added.substr(0, 2) == "\r\n" ? 2 : 0;
  while (start < added.size()) {
    std::size_t end = added.find("\r\n", start);
    if (end == std::string_view::npos) end = added.size();
    const std::string_view line = added.substr(start, end - start);
    // Lines are cut at CR LF, so a lone CR or LF left inside one, as from a URL put into the
    // Referer line, fails the check.
    if (line.find_first_of("\r\n") != std::string_view::npos) return false;
    bool named = false;
    for (std::string_view name : kNames) named = named || line.substr(0, name.size()) == name;
    if (!named) return false;
    // Steps past the CR LF; at the end of the text start goes beyond size and the loop stops.
    start = end + 2;
  }
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text headers = fuzz_piece(data, size, 0);
  const Text url = fuzz_piece(data, size, 1);
  const Text cookies = fuzz_piece(data, size, 2);
  const Text before = headers;
  add_default_headers(headers, url);
  // Each of the five names must be present afterwards, whether it was already in the input or was
  // added.
  for (const char* test : {"Accept:", "Referer:", "Accept-Language:", "User-Agent:", "Content-Type:"})
    if (find_text(headers, test) == kNotFound) std::abort();
  // The caller's own headers must stay as an unchanged prefix.
  if (!before.empty() && headers.compare(0, before.size(), before) != 0) std::abort();
  // Everything after that prefix must be default lines only.
  if (!only_default_lines(headers.substr(before.size()))) std::abort();

  auto log = std::make_shared<CallLog>();
  RecordingRequestObject object(log, {});
  // Runs on a recording object built with an empty list, with cookies taken from the third input
  // piece, to check that it does not crash.
  apply_request_headers(object, headers, cookies);
  for (const Text& line : split_text(headers, "\r\n")) {
    const Text name = header_name(line);
    const Text value = header_value(line);
    // Both parts of every line must come back trimmed.
    if (!trimmed(name) || !trimmed(value)) std::abort();
    // A line without a colon must give an empty name and an empty value.
    if (find_text(line, ":") == kNotFound && (!name.empty() || !value.empty())) std::abort();
  }
  return 0;
}
