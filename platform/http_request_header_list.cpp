#include "platform/http_request_header_list.h"

#include <algorithm>

#include "platform/ascii_nocase.h"

// A header name is an HTTP token: visible ASCII without separators, so it can neither end the line nor start another.
static bool is_header_name(std::string_view name) {
  if (name.empty()) return false;
  constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={}";
  return std::all_of(name.begin(), name.end(), [&](char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && kSeparators.find(c) == std::string_view::npos;
  });
}

static bool is_header_value(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool RequestHeaderList::add(std::string name, std::string value) {
  if (!is_header_name(name) || !is_header_value(value)) return false;
  headers_.push_back({std::move(name), std::move(value)});
  return true;
}

bool RequestHeaderList::has(std::string_view name) const {
  return std::any_of(headers_.begin(), headers_.end(), [&](const Header& h) { return ascii_iequal(h.name, name); });
}

std::string RequestHeaderList::cookie_text() const {
  std::string text;
  for (const Header& h : headers_) {
    if (!ascii_iequal(h.name, "Cookie") || h.value.empty()) continue;
    if (!text.empty()) text += "; ";
    text += h.value;
  }
  return text;
}

bool RequestHeaderList::append_lines(CurlSlist& list, bool first_hop, bool same_origin) const {
  for (const Header& h : headers_) {
    // The body's length is the object's to state, and Expect is never sent.
    if (ascii_iequal(h.name, "Content-Length") || ascii_iequal(h.name, "Expect")) continue;
    if (!first_hop && ascii_iequal(h.name, "Cookie")) continue;
    if (!same_origin && ascii_iequal(h.name, "Authorization")) continue;
    // "Name;" is libcurl's form for a header with an empty value ("Name:" would remove the header).
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    if (!slist_append(list, line.c_str())) return false;
  }
  if (!has("Connection") && !slist_append(list, "Connection: Keep-Alive")) return false;
  if (!has("Accept") && !slist_append(list, "Accept:")) return false;
  if (!has("Content-Type") && !slist_append(list, "Content-Type:")) return false;
  return slist_append(list, "Expect:");
}
