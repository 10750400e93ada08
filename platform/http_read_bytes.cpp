#include "platform/http_read_bytes.h"

#include "platform/ascii_nocase.h"
#include "platform/curl_global.h"
#include "platform/curl_handles.h"

#include <algorithm>

static constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
// Finite stand-ins for the system library's defaults: a dead server cannot hold the program for ever.
static constexpr long kConnectTimeoutS = 60;
static constexpr long kSilenceLimitS = 60;
static constexpr long kWholeReadLimitS = 120;
static constexpr long kMaxRedirects = 10;

// Keeps at most kMaxBodyBytes and then ends the read: a server that sends without end, or trickles, must neither
// fill the memory nor hold the start for ever.
static size_t append_body(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<ByteSet*>(user);
  const std::size_t room = kMaxBodyBytes - body->size();
  const std::size_t n = size * count;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  body->insert(body->end(), bytes, bytes + std::min(n, room));
  return n <= room ? n : 0;
}

static bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  return ascii_iequal(s.substr(0, prefix.size()), prefix);
}

ByteSet http_read_bytes(std::string_view url) {
  ByteSet body;
  const std::string address(url.substr(0, url.find('#')));
  if (!starts_with_nocase(address, "http://") && !starts_with_nocase(address, "https://")) return body;

  if (!curl_global_once()) return body;
  CurlEasy easy(curl_easy_init());
  if (!easy) return body;
  CURL* h = easy.get();
  CurlSlist headers;
  if (!slist_append(headers, "Accept: */*")) return body;

  bool ok = curl_easy_setopt(h, CURLOPT_URL, address.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK;
  // The system library follows redirects by default; so does this read, within bounds.
  ok = ok && curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kSilenceLimitS) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_TIMEOUT, kWholeReadLimitS) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // A name look-up that outlasts the time-outs is left to end alone; otherwise the read waits for getaddrinfo.
  ok = ok && curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, append_body) == CURLE_OK;
  ok = ok && curl_easy_setopt(h, CURLOPT_WRITEDATA, &body) == CURLE_OK;
  if (!ok) return {};
  // Whatever arrived before an error is the result; the status is not looked at.
  curl_easy_perform(h);
  return body;
}
