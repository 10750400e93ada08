/*
 * Runs one blocking HTTP request and returns the response body. The request object comes from a
 * factory, or from a variable the caller hands in. The call picks the verb and sets the time-outs,
 * proxy and credentials, then opens the URL. It completes the caller's header text with the
 * defaults and sends it with the cookies. Afterwards it reads the response headers and status,
 * then collects and merges the cookies the response set. Omitted by-reference arguments are backed
 * by locals, so every step writes to a variable either way.
 */
#include "web/http_request.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/com_init.h"
#include "text/text_between.h"
#include "text/text_ops.h"
#include "web/cookie_text.h"
#include "web/request_headers.h"

static constexpr std::array<std::string_view, 3> kVerbs = {"GET", "POST", "HEAD"};
static constexpr std::int32_t kNoTimeoutCall = -1;
static constexpr std::int32_t kDefaultTimeoutMs = 15000;
static constexpr std::int32_t kProxySettingNamed = 2;
static constexpr std::int32_t kOptionEnableRedirects = 6;
static constexpr std::string_view kSetCookie = "Set-Cookie";
static constexpr std::string_view kSetCookieColon = "Set-Cookie:";
static constexpr std::string_view kCookieJoin = "; ";

// Milliseconds for every time-out; seconds too large for 32 bits stop at the largest value.
static std::int32_t timeout_ms(std::int32_t timeout_s) {
  // Seconds below 1 give 15000 ms. For example, 20 s gives 20000, and 3000000 s gives 3e9, which
  // is clamped to 2147483647.
  if (timeout_s < 1) return kDefaultTimeoutMs;
  // Widening to 64 bits before multiplying keeps the product from overflowing.
  const std::int64_t ms = std::int64_t{timeout_s} * 1000;
  return ms > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                        : static_cast<std::int32_t>(ms);
}

// The low 32 bits of the number truncated toward zero; 0 for what no integer holds.
static std::int32_t low_32_bits(double number) {
  const double whole = std::trunc(number);
  // NaN, infinities and magnitudes past the 64-bit range cannot be cast to int64, so they yield 0.
  if (!std::isfinite(whole) || std::fabs(whole) >= 9.0e18) return 0;
  // Passing through uint32 keeps only the low 32 bits, so 4294967496 becomes 200 and -5.7 becomes
  // -5.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)));
}

// The name=value pieces of the response's Set-Cookie lines, joined by "; ".
static Text collect_response_cookies(std::string_view response_headers) {
  Text collected;
  for (const Text& line : split_text(response_headers, "\r\n")) {
    if (find_text(line, kSetCookie) == kNotFound) continue;
    // With attributes, only the text between "Set-Cookie:" and the first ";" is kept, so
    // "Set-Cookie: a=1; Path=/" gives "a=1". Without attributes, only the prefix is removed.
    Text piece = find_text(line, ";") != kNotFound
                     ? text_between(line, kSetCookieColon, ";")
                     : replace_subtext(line, kSetCookieColon, {}, 1, kAllTimes, false);
    collected += trim_both_ends(piece);
    collected += kCookieJoin;
  }
  // Drops the separator appended after the last piece.
  return text_left(collected, text_byte_count(collected) - static_cast<Pos>(kCookieJoin.size()));
}

ByteSet http_request(const HttpRequestArgs& args) { return http_request(args, create_http_request_object); }

ByteSet http_request(const HttpRequestArgs& args, const RequestObjectFactory& create_object) {
  // Made first so that it goes last: the request object is released before the initialisation ends.
  const ComInitialization com_initialization;
  // Keeps the index inside kVerbs.
  const std::int32_t method = args.method < 0 || args.method > 2 ? 0 : args.method;
  const Text verb(kVerbs[static_cast<std::size_t>(method)]);

  RequestObjectRef request;
  if (args.reuse_object != nullptr) {
    request = *args.reuse_object;
  } else {
    request = create_object ? create_object() : nullptr;
    // A failed creation returns before any out variable is written.
    if (!request) return {};
  }
  AbsentRequestObject absent;
  // When a reused variable holds no object, every call goes to `absent` instead.
  HttpRequestObject& object = request ? *request : absent;

  // The caller's variables, or this call's own when the caller left them out.
  Text own_cookies, own_new_cookies, own_headers, own_response_headers;
  std::int32_t own_status = 0;
  Text& cookies = args.cookies ? *args.cookies : own_cookies;
  Text& new_cookies = args.new_cookies ? *args.new_cookies : own_new_cookies;
  Text& headers = args.headers ? *args.headers : own_headers;
  Text& response_headers = args.response_headers ? *args.response_headers : own_response_headers;
  std::int32_t& status = args.status ? *args.status : own_status;

  // With -1, the object's own time-outs stay.
  if (args.timeout_s != kNoTimeoutCall) {
    const std::int32_t t = timeout_ms(args.timeout_s);
    object.SetTimeouts(t, t, t, t);
  }
  if (!args.proxy.empty()) object.SetProxy(kProxySettingNamed, args.proxy);
  object.Open(verb, args.url, false);
  if (!args.proxy.empty() && !args.proxy_user.empty())
    object.SetCredentials(args.proxy_user, args.proxy_password, args.proxy_cred_flag);
  if (args.no_redirect != 0) object.Option(kOptionEnableRedirects, 0);

  // The defaults land in the caller's variable, which sees the completed text.
  add_default_headers(headers, args.url);
  apply_request_headers(object, headers, cookies);

  // A non-empty post_bytes wins over post_data.
  if (!args.post_bytes.empty()) {
    object.Send(args.post_bytes);
  } else {
    object.Send(args.post_data);
  }

  ByteSet body = object.ResponseBody();
  response_headers = object.GetallResponseHeaders();
  // Whatever case the server wrote it in, the name reads "Set-Cookie" from here on.
  response_headers = replace_subtext(response_headers, kSetCookie, kSetCookie, 1, kAllTimes, false);
  status = low_32_bits(object.Status());

  // Replaces, rather than appends to, the caller's new_cookies on every call.
  new_cookies = collect_response_cookies(response_headers);
  merge_cookies(cookies, new_cookies);

  request.reset();
  return body;
}
