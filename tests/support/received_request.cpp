/*
 * Parses a request head into its request line and an ordered list of name-value pairs, and looks
 * up headers with letter case ignored. Lookups scan the list linearly and stop at the first match.
 * Duplicate headers keep all their values, but header() sees only the first.
 */
#include "tests/support/received_request.h"

#include <strings.h>

static std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

static bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string ReceivedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (same_name(n, name)) return v;
  return {};
}

bool ReceivedRequest::has_header(std::string_view name) const {
  for (const auto& entry : headers)
    if (same_name(entry.first, name)) return true;
  return false;
}

std::vector<std::string> ReceivedRequest::header_names() const {
  std::vector<std::string> names;
  for (const auto& entry : headers) names.push_back(entry.first);
  return names;
}

bool parse_request_head(std::string_view head, ReceivedRequest& out) {
  out.head = std::string(head);
  out.headers.clear();
  std::size_t line_start = 0;
  bool first = true;
  // A final line without CR LF is still taken; line_start moves past the two-byte separator.
  while (line_start < head.size()) {
    std::size_t end = head.find("\r\n", line_start);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(line_start, end - line_start);
    line_start = end + 2;
    if (first) {
      out.request_line = std::string(line);
      first = false;
      continue;
    }
    // The empty line ends the head, and nothing after it is parsed.
    if (line.empty()) break;
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      // A line without a colon is kept as a name with an empty value.
      out.headers.emplace_back(std::string(line), std::string());
    } else {
      out.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trim_spaces(line.substr(colon + 1))));
    }
  }
  // A head whose first line is empty is rejected, e.g. one that starts with CR LF.
  return !first && !out.request_line.empty();
}
