#include "web/request_headers.h"

#include <array>

#include "text/text_ops.h"

static constexpr std::string_view kLineBreak = "\r\n";
static constexpr std::string_view kFirstAccept = "Accept: */*";

struct DefaultHeader {
  std::string_view test;
  std::string_view addition;  // for Referer, the URL follows
};

static constexpr std::array<DefaultHeader, 5> kDefaultHeaders = {{
    {"Accept:", "\r\nAccept: */*"},
    {"Referer:", "\r\nReferer: "},
    {"Accept-Language:", "\r\nAccept-Language: zh-cn"},
    {"User-Agent:", "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"},
    {"Content-Type:", "\r\nContent-Type: application/x-www-form-urlencoded"},
}};
static constexpr std::string_view kRefererTest = "Referer:";

// The URL as a header value: a CR or LF in an address taken from a page would otherwise end the Referer line and
// start a header of the page's choosing. They go as the URL sends them, percent-encoded.
static Text address_for_header(std::string_view url) {
  Text out;
  out.reserve(url.size());
  for (char c : url) {
    if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

void add_default_headers(Text& headers, std::string_view url) {
  bool first = true;
  for (const DefaultHeader& entry : kDefaultHeaders) {
    if (first && headers.empty()) {
      headers = kFirstAccept;
    } else if (find_text(headers, entry.test) == kNotFound) {
      headers += entry.addition;
      if (entry.test == kRefererTest) headers += address_for_header(url);
    }
    first = false;
  }
}

void apply_request_headers(HttpRequestObject& request, std::string_view headers, std::string_view cookies) {
  if (!cookies.empty()) request.SetRequestHeader("Cookie", Text(cookies));
  for (const Text& line : split_text(headers, kLineBreak)) {
    if (line.empty()) continue;
    request.SetRequestHeader(header_name(line), header_value(line));
  }
}

Text header_name(std::string_view line) {
  const Pos colon = find_text(line, ":");
  if (colon == kNotFound) return Text();
  return trim_both_ends(text_left(line, colon - 1));
}

Text header_value(std::string_view line) {
  const Pos colon = find_text(line, ":");
  if (colon == kNotFound) return Text();
  return trim_both_ends(text_right(line, text_byte_count(line) - colon));
}
