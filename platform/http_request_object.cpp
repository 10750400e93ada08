#include "platform/http_request_object.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii_nocase.h"
#include "platform/curl_global.h"
#include "platform/curl_handles.h"
#include "platform/http_redirect.h"
#include "platform/http_request_header_list.h"
#include "platform/http_request_object_trusting.h"
#include "platform/http_response_buffer.h"
#include "platform/http_transfer_limits.h"
#include "platform/http_url.h"

// The system object's own time-outs, in force until SetTimeouts changes them.
static constexpr std::int32_t kDefaultResolveMs = 0;
static constexpr std::int32_t kDefaultConnectMs = 60000;
static constexpr std::int32_t kDefaultSendMs = 30000;
static constexpr std::int32_t kDefaultReceiveMs = 30000;
static constexpr long kMaxRedirects = 10;
static constexpr std::int32_t kProxySettingNamed = 2;
static constexpr std::int32_t kCredentialsForProxy = 1;
static constexpr std::int32_t kOptionEnableRedirects = 6;

static bool is_verb(std::string_view verb) {
  return !verb.empty() && std::all_of(verb.begin(), verb.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

class CurlRequestObject final : public HttpRequestObject {
 public:
  explicit CurlRequestObject(CurlEasy easy) : easy_(std::move(easy)) {}

  void SetTimeouts(std::int32_t resolve_ms, std::int32_t connect_ms, std::int32_t send_ms,
                   std::int32_t receive_ms) override {
    timeouts_ = {resolve_ms, connect_ms, send_ms, receive_ms};
  }

  void SetProxy(std::int32_t setting, const Text& proxy) override {
    if (setting != kProxySettingNamed) return;
    // Only a plain HTTP proxy: another scheme in the text would change what kind of connection is made.
    const std::size_t scheme_end = proxy.find("://");
    if (scheme_end != std::string::npos && !ascii_iequal(std::string_view(proxy).substr(0, scheme_end), "http"))
      return;
    proxy_ = scheme_end == std::string::npos ? "http://" + proxy : proxy;
  }

  void Open(const Text& verb, const Text& url, bool) override {
    opened_ = false;
    headers_.clear();
    proxy_user_.clear();
    proxy_password_.clear();
    server_user_.clear();
    server_password_.clear();
    clear_response();
    url_ = escape_url_for_request(url);
    if (!is_verb(verb) || !is_http_url(url_)) return;
    verb_ = verb;
    opened_ = true;
  }

  void SetCredentials(const Text& user, const Text& password, std::int32_t flags) override {
    if (!opened_) return;
    if (flags == kCredentialsForProxy) {
      proxy_user_ = user;
      proxy_password_ = password;
    } else {
      server_user_ = user;
      server_password_ = password;
    }
  }

  void Option(std::int32_t index, std::int32_t value) override {
    if (index == kOptionEnableRedirects) follow_redirects_ = value != 0;
  }

  void SetRequestHeader(const Text& name, const Text& value) override {
    if (opened_) headers_.add(name, value);
  }

  void Send(const Text& body) override { perform(std::string_view(body)); }
  void Send(const ByteSet& body) override {
    perform(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  }

  ByteSet ResponseBody() override { return succeeded_ ? response_.body() : ByteSet(); }
  Text GetallResponseHeaders() override { return succeeded_ ? response_.header_text() : Text(); }
  double Status() override { return succeeded_ ? static_cast<double>(status_) : 0.0; }

 private:
  // A failed request keeps nothing of what it read, not even the memory.
  void clear_response() {
    succeeded_ = false;
    response_.release();
    status_ = 0;
  }

  // One request on the wire: the first is the caller's; each redirect the object follows makes another.
  struct Hop {
    std::string verb;
    std::string url;
    std::string_view body;
    bool first = true;
    bool same_origin = true;  // reaches the server the caller's request went to
  };

  static bool set_verb_and_body(CURL* easy, const Hop& hop) {
    const auto size = static_cast<curl_off_t>(hop.body.size());
    if (curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr) != CURLE_OK) return false;
    if (hop.verb == "HEAD") return curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
    if (hop.verb == "GET" && hop.body.empty()) return curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    // POST, and a GET or other verb with a body.
    bool ok = curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, size) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_POSTFIELDS, hop.body.data()) == CURLE_OK;
    if (ok && hop.verb != "POST") ok = curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.verb.c_str()) == CURLE_OK;
    return ok;
  }

  // Cookies live in this handle's memory only, and only for one Send, so a redirect carries what the hop before it
  // was given and nothing passes to a later request of the object.
  bool start_cookie_engine(CURL* easy) {
    if (!cookie_engine_on_) {
      if (curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "") != CURLE_OK) return false;
      cookie_engine_on_ = true;
    }
    return curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL") == CURLE_OK;
  }

  bool set_connection_options(CURL* easy, const Hop& hop, const std::string& cookie_text) {
    const long connect_limit = timeouts_.connect_ms > 0
                                   ? static_cast<long>(timeouts_.connect_ms) + std::max<long>(timeouts_.resolve_ms, 0)
                                   : 0;
    // The object follows redirects itself, hop by hop, so that each hop sends one Cookie line it chose.
    const bool send_cookie_text = !hop.first && hop.same_origin && !cookie_text.empty();
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, hop.url.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_COOKIE, send_cookie_text ? cookie_text.c_str() : nullptr) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_limit) == CURLE_OK &&
              // No proxy from the environment: the object's own setting is a direct connection.
              curl_easy_setopt(easy, CURLOPT_PROXY, proxy_.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_NOPROXY, "") == CURLE_OK;
    // Credentials belong to one request, and the server's only to the server it was sent to: a null clears what
    // an earlier request or hop set. libcurl picks the safest scheme the proxy or server offers.
    const bool proxy_credentials = !proxy_.empty() && !proxy_user_.empty();
    const bool server_credentials = hop.same_origin && !server_user_.empty();
    return ok &&
           curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy_credentials ? proxy_user_.c_str() : nullptr) ==
               CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy_credentials ? proxy_password_.c_str() : nullptr) ==
               CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_ANY) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_USERNAME, server_credentials ? server_user_.c_str() : nullptr) ==
               CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_PASSWORD, server_credentials ? server_password_.c_str() : nullptr) ==
               CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY) == CURLE_OK;
  }

  // Activity for the send and receive time-outs is read from libcurl's debug stream: it sees every byte that goes out
  // or comes in once the connection stands (header lines as each one completes, every body read with its chunk
  // framing, TLS records), where the header and body callbacks would miss the framing and the bytes of the request.
  bool set_callbacks(CURL* easy) {
    return curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &CurlRequestObject::on_debug) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequestObject::on_body) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlRequestObject::on_header) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlRequestObject::on_progress) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
  }

  // Sends one hop and reads its whole response into response_; its status, or 0 when it failed. The hop gets what
  // is left of the Send's time.
  long send_hop(CURL* easy, const Hop& hop, const std::string& cookie_text) {
    clear_response();
    const std::optional<long> time_left = clock_.time_left_ms(TransferClock::Clock::now());
    if (time_left == 0) return 0;
    CurlSlist header_list;
    // However the hop ends, the handle keeps no pointer into its header list.
    struct ForgetHeaderList {
      CURL* easy;
      ~ForgetHeaderList() { curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr); }
    } forget{easy};
    if (!headers_.append_lines(header_list, hop.first, hop.same_origin) ||
        !set_connection_options(easy, hop, cookie_text) || !set_verb_and_body(easy, hop) || !set_callbacks(easy) ||
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, time_left.value_or(0L)) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, header_list.get()) != CURLE_OK)
      return 0;
    clock_.mark_activity(TransferClock::Clock::now());
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
      return 0;
    return status;
  }

  // Like the system object: at most ten redirects are followed; a POST (any verb but HEAD) answered by 301, 302
  // or 303 goes on as a GET without its body, 307 and 308 keep the verb and the body; only http and https targets,
  // and never http after https. Only the final response is kept. The whole Send, every hop, ends by its deadline.
  void perform(std::string_view body) {
    clear_response();
    if (!opened_) return;
    CURL* easy = easy_.get();
    // Every option that differs between requests is set anew for each hop, so no reset is needed (libcurl 7.88
    // leaks the cookie engine's file list when a handle with the engine on is reset). Whatever way this call ends,
    // the handle keeps no pointer into the body and no cookie of this request.
    struct ForgetRequest {
      CURL* easy;
      ~ForgetRequest() {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
      }
    } forget{easy};
    if (!start_cookie_engine(easy)) return;
    clock_.start(TransferClock::Clock::now(), timeouts_);
    const std::string first_origin = origin_of(url_);
    const std::string cookie_text = headers_.cookie_text();
    Hop hop{verb_, url_, body};
    for (long redirects = 0;; ++redirects) {
      const long status = send_hop(easy, hop, cookie_text);
      if (status == 0) break;
      const std::string location =
          follow_redirects_ && is_followed_redirect(status) ? location_of(response_.header_text()) : "";
      if (location.empty()) {
        succeeded_ = true;
        status_ = status;
        return;
      }
      if (redirects == kMaxRedirects) break;
      std::string next = resolve_location(hop.url, location);
      if (next.empty() || !is_http_url(next) || is_downgrade(hop.url, next)) break;
      if (status <= 303 && hop.verb != "HEAD") {
        hop.verb = "GET";
        hop.body = {};
      }
      hop.url = std::move(next);
      hop.first = false;
      hop.same_origin = !first_origin.empty() && origin_of(hop.url) == first_origin;
    }
    clear_response();
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<CurlRequestObject*>(self_ptr);
    const size_t n = size * count;
    curl_off_t length = -1;
    if (self->response_.body().empty())
      curl_easy_getinfo(self->easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // 0 ends the transfer as failed.
    return self->response_.add_body(std::string_view(data, n), length) ? n : 0;
  }

  static size_t on_header(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<CurlRequestObject*>(self_ptr);
    const size_t n = size * count;
    return self->response_.add_header_line(std::string_view(data, n)) ? n : 0;
  }

  static int on_debug(CURL*, curl_infotype type, char*, size_t, void* self_ptr) {
    auto* self = static_cast<CurlRequestObject*>(self_ptr);
    if (type != CURLINFO_TEXT) self->clock_.mark_activity(TransferClock::Clock::now());
    return 0;
  }

  // Ends the transfer when no byte has moved for longer than the send or receive time-out. A body that keeps
  // flowing is never cut by them; the Send's deadline (CURLOPT_TIMEOUT_MS) bounds it.
  static int on_progress(void* self_ptr, curl_off_t, curl_off_t, curl_off_t up_total, curl_off_t up_now) {
    auto* self = static_cast<CurlRequestObject*>(self_ptr);
    const auto now = TransferClock::Clock::now();
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(self->easy_.get(), CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    // Still connecting: the connect time-out rules that phase.
    if (pretransfer == 0) self->clock_.mark_activity(now);
    return self->clock_.idle_too_long(now, up_now < up_total) ? 1 : 0;
  }

  CurlEasy easy_;
  PhaseTimeouts timeouts_{kDefaultResolveMs, kDefaultConnectMs, kDefaultSendMs, kDefaultReceiveMs};
  std::string proxy_;
  bool follow_redirects_ = true;
  bool cookie_engine_on_ = false;

  bool opened_ = false;
  std::string verb_;
  std::string url_;
  RequestHeaderList headers_;
  std::string proxy_user_;
  std::string proxy_password_;
  std::string server_user_;
  std::string server_password_;

  bool succeeded_ = false;
  ResponseBuffer response_;
  long status_ = 0;
  TransferClock clock_;
};

// A new object on a handle of its own; certificates in `ca_pem` are trusted beside the system's.
static RequestObjectRef make_request_object(std::string_view ca_pem) {
  if (!curl_global_once()) return nullptr;
  CurlEasy easy(curl_easy_init());
  if (!easy) return nullptr;
  // A name look-up runs on a thread of libcurl's own, and a time-out in that phase would otherwise wait for it to
  // end: getaddrinfo may take minutes. With this, the transfer ends at its time-out and the look-up thread is left
  // to end alone, closing what it holds and dropping its answer.
  if (curl_easy_setopt(easy.get(), CURLOPT_QUICK_EXIT, 1L) != CURLE_OK) return nullptr;
  if (!ca_pem.empty()) {
    curl_blob blob{const_cast<char*>(ca_pem.data()), ca_pem.size(), CURL_BLOB_COPY};
    if (curl_easy_setopt(easy.get(), CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK) return nullptr;
  }
  try {
    return std::make_shared<CurlRequestObject>(std::move(easy));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

RequestObjectRef create_http_request_object() { return make_request_object({}); }

RequestObjectRef create_http_request_object_trusting(std::string_view ca_pem) {
  return ca_pem.empty() ? nullptr : make_request_object(ca_pem);
}
