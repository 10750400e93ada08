/*
 * Reads redirect targets through libcurl's URL parser. url_part parses the URL into a fresh handle
 * on every call and takes out one part; is_http_url, origin_of and is_downgrade are built on it.
 * location_of scans raw header text by itself, and resolve_location reads a Location against the
 * URL that was answered.
 */
#include "platform/http_redirect.h"

#include <algorithm>

#include "platform/ascii_nocase.h"
#include "platform/curl_handles.h"

// One part of a URL as libcurl reads it; empty when the URL or the part cannot be read.
static std::string url_part(const std::string& url, CURLUPart part, unsigned int flags = 0) {
  CurlUrl handle(curl_url());
  // Any failure to parse or to take the part out yields an empty string.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char* value = nullptr;
  if (curl_url_get(handle.get(), part, &value, flags) != CURLUE_OK) return {};
  std::string text(value);
  curl_free(value);
  return text;
}

bool is_http_url(const std::string& url) {
  const std::string scheme = url_part(url, CURLUPART_SCHEME);
  return ascii_iequal(scheme, "http") || ascii_iequal(scheme, "https");
}

std::string origin_of(const std::string& url) {
  const std::string scheme = url_part(url, CURLUPART_SCHEME);
  const std::string host = url_part(url, CURLUPART_HOST);
  const std::string port = url_part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (scheme.empty() || host.empty() || port.empty()) return {};
  std::string origin = scheme + "://" + host + ":" + port;
  std::transform(origin.begin(), origin.end(), origin.begin(), ascii_lower);
  return origin;
}

std::string location_of(std::string_view header_text) {
  constexpr std::string_view kName = "Location:";
  constexpr std::string_view kSpaces = " \t";
  while (!header_text.empty()) {
    const std::size_t end = header_text.find("\r\n");
    std::string_view line = header_text.substr(0, end);
    // Without a CRLF, the rest of the text is the last line, so the loop always ends.
    header_text.remove_prefix(end == std::string_view::npos ? header_text.size() : end + 2);
    if (line.size() < kName.size() || !ascii_iequal(line.substr(0, kName.size()), kName)) continue;
    line.remove_prefix(kName.size());
    const std::size_t first = line.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    // find_last_not_of always finds a character here, because first already found one; "Location:
    // /a \t" gives "/a".
    return std::string(line.substr(first, line.find_last_not_of(kSpaces) - first + 1));
  }
  return {};
}

std::string resolve_location(const std::string& base, const std::string& location) {
  CurlUrl handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(handle.get(), CURLUPART_URL, location.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK)
    return {};
  char* resolved = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK) return {};
  std::string url(resolved);
  curl_free(resolved);
  return url;
}

bool is_followed_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is_downgrade(const std::string& from_url, const std::string& to_url) {
  return ascii_iequal(url_part(from_url, CURLUPART_SCHEME), "https") &&
         !ascii_iequal(url_part(to_url, CURLUPART_SCHEME), "https");
}
