// What a loopback fixture received for one request, byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ReceivedRequest {
  std::string head;          // request line and header lines exactly as received, through the empty line
  std::string request_line;  // the first line without its CR LF
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent, values trimmed, in order
  std::string body;

  // The first value of the header named `name` (letter case ignored); empty when there is none.
  std::string header(std::string_view name) const;
  bool has_header(std::string_view name) const;
  // The header names in the order they came.
  std::vector<std::string> header_names() const;
};

// Splits a head into its request line and header lines; false when it has no request line.
bool parse_request_head(std::string_view head, ReceivedRequest& out);
