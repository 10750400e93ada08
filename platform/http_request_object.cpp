#include "platform/http_request_object.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/curl_global.h"
#include "platform/curl_handles.h"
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
// A Content-Length is only a hint for the first allocation; a lying server must not make us reserve gigabytes.
static constexpr curl_off_t kMaxBodyReserve = curl_off_t{256} << 20;

static bool ascii_iequal(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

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

static bool is_verb(std::string_view verb) {
  return !verb.empty() && std::all_of(verb.begin(), verb.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// True for a URL libcurl parses as given, with the http or https scheme and no guessing.
static bool is_http_url(const std::string& url) {
  CurlUrl handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  const bool ok = ascii_iequal(scheme, "http") || ascii_iequal(scheme, "https");
  curl_free(scheme);
  return ok;
}

// "scheme://host:port" of an http or https URL, letter case folded and the default port filled in; empty when the
// URL cannot be read. Two URLs with the same origin reach the same server.
static std::string origin_of(const std::string& url) {
  CurlUrl handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  std::string origin;
  for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
    origin += part == CURLUPART_SCHEME ? "" : part == CURLUPART_HOST ? "://" : ":";
    origin += value;
    curl_free(value);
  }
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return origin;
}

// The value of the first Location line of a header text, without the spaces around it; empty when there is none.
static std::string location_of(std::string_view header_text) {
  constexpr std::string_view kName = "Location:";
  constexpr std::string_view kSpaces = " \t";
  while (!header_text.empty()) {
    const std::size_t end = header_text.find("\r\n");
    std::string_view line = header_text.substr(0, end);
    header_text.remove_prefix(end == std::string_view::npos ? header_text.size() : end + 2);
    if (line.size() < kName.size() || !ascii_iequal(line.substr(0, kName.size()), kName)) continue;
    line.remove_prefix(kName.size());
    const std::size_t first = line.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return std::string(line.substr(first, line.find_last_not_of(kSpaces) - first + 1));
  }
  return {};
}

// The absolute URL a Location names, read against the URL that was answered, with spaces and bytes above 0x7E
// percent-encoded as libcurl does when it follows a redirect itself; empty when it cannot be read.
static std::string resolve_location(const std::string& base, const std::string& location) {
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

static bool is_followed_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

class CurlRequestObject final : public HttpRequestObject {
 public:
  explicit CurlRequestObject(CurlEasy easy) : easy_(std::move(easy)) {}

  void SetTimeouts(std::int32_t resolve_ms, std::int32_t connect_ms, std::int32_t send_ms,
                   std::int32_t receive_ms) override {
    resolve_ms_ = resolve_ms;
    connect_ms_ = connect_ms;
    send_ms_ = send_ms;
    receive_ms_ = receive_ms;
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
    if (!opened_ || !is_header_name(name) || !is_header_value(value)) return;
    headers_.push_back({name, value});
  }

  void Send(const Text& body) override { perform(std::string_view(body)); }
  void Send(const ByteSet& body) override {
    perform(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  }

  ByteSet ResponseBody() override { return succeeded_ ? body_ : ByteSet(); }
  Text GetallResponseHeaders() override { return succeeded_ ? header_text_ : Text(); }
  double Status() override { return succeeded_ ? static_cast<double>(status_) : 0.0; }

 private:
  struct Header {
    std::string name;
    std::string value;
  };

  void clear_response() {
    succeeded_ = false;
    body_.clear();
    header_text_.clear();
    in_header_block_ = false;
    status_ = 0;
  }

  bool has_header(std::string_view name) const {
    return std::any_of(headers_.begin(), headers_.end(), [&](const Header& h) { return ascii_iequal(h.name, name); });
  }

  // One request on the wire: the first is the caller's; each redirect the object follows makes another.
  struct Hop {
    std::string verb;
    std::string url;
    std::string_view body;
    bool first = true;
    bool same_origin = true;  // reaches the server the caller's request went to
  };

  // The caller's Cookie header values joined as one cookie text, for a hop where the engine's cookies join them.
  std::string caller_cookie_text() const {
    std::string text;
    for (const Header& h : headers_) {
      if (!ascii_iequal(h.name, "Cookie") || h.value.empty()) continue;
      if (!text.empty()) text += "; ";
      text += h.value;
    }
    return text;
  }

  // The header lines in the order they were set, then the object's own: keep-alive, and no header libcurl would
  // add on its own (Accept, Content-Type, Expect). The first hop carries the caller's Cookie header as set; a later
  // hop sends it inside the one Cookie line libcurl builds with the cookies the earlier hops were given, and a hop
  // to another server carries neither the caller's cookies nor the caller's Authorization.
  bool build_header_list(CurlSlist& list, const Hop& hop) const {
    for (const Header& h : headers_) {
      // The body's length is the object's to state, and Expect is never sent.
      if (ascii_iequal(h.name, "Content-Length") || ascii_iequal(h.name, "Expect")) continue;
      if (!hop.first && ascii_iequal(h.name, "Cookie")) continue;
      if (!hop.same_origin && ascii_iequal(h.name, "Authorization")) continue;
      // "Name;" is libcurl's form for a header with an empty value ("Name:" would remove the header).
      const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
      if (!slist_append(list, line.c_str())) return false;
    }
    if (!has_header("Connection") && !slist_append(list, "Connection: Keep-Alive")) return false;
    if (!has_header("Accept") && !slist_append(list, "Accept:")) return false;
    if (!has_header("Content-Type") && !slist_append(list, "Content-Type:")) return false;
    return slist_append(list, "Expect:");
  }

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
    const long connect_limit =
        connect_ms_ > 0 ? static_cast<long>(connect_ms_) + std::max<long>(resolve_ms_, 0) : 0;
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

  bool set_callbacks(CURL* easy) {
    return curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequestObject::on_body) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlRequestObject::on_header) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlRequestObject::on_progress) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
  }

  // Sends one hop and reads its whole response into body_ and header_text_; its status, or 0 when it failed.
  long send_hop(CURL* easy, const Hop& hop, const std::string& cookie_text) {
    clear_response();
    CurlSlist header_list;
    // However the hop ends, the handle keeps no pointer into its header list.
    struct ForgetHeaderList {
      CURL* easy;
      ~ForgetHeaderList() { curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr); }
    } forget{easy};
    if (!build_header_list(header_list, hop) || !set_connection_options(easy, hop, cookie_text) ||
        !set_verb_and_body(easy, hop) || !set_callbacks(easy) ||
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, header_list.get()) != CURLE_OK)
      return 0;
    last_activity_ = std::chrono::steady_clock::now();
    last_down_ = last_up_ = -1;
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
      return 0;
    return status;
  }

  // Like the system object: at most ten redirects are followed; a POST (any verb but HEAD) answered by 301, 302
  // or 303 goes on as a GET without its body, 307 and 308 keep the verb and the body; only http and https targets.
  // Only the final response is kept.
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
    const std::string first_origin = origin_of(url_);
    const std::string cookie_text = caller_cookie_text();
    Hop hop{verb_, url_, body};
    for (long redirects = 0;; ++redirects) {
      const long status = send_hop(easy, hop, cookie_text);
      if (status == 0) break;
      const std::string location = follow_redirects_ && is_followed_redirect(status) ? location_of(header_text_) : "";
      if (location.empty()) {
        succeeded_ = true;
        status_ = status;
        return;
      }
      if (redirects == kMaxRedirects) break;
      std::string next = resolve_location(hop.url, location);
      if (next.empty() || !is_http_url(next)) break;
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
    try {
      if (self->body_.empty()) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(self->easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length > 0)
          self->body_.reserve(static_cast<size_t>(std::min(length, kMaxBodyReserve)));
      }
      self->body_.insert(self->body_.end(), data, data + n);
    } catch (const std::bad_alloc&) {
      return 0;  // ends the transfer as failed
    }
    return n;
  }

  // Keeps the final response's header lines: each status line starts a new block, the empty line ends it (what
  // follows it, such as trailers, is not part of the block).
  static size_t on_header(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<CurlRequestObject*>(self_ptr);
    const size_t n = size * count;
    std::string_view line(data, n);
    try {
      if (line.substr(0, 5) == "HTTP/") {
        self->header_text_.clear();
        self->in_header_block_ = true;
        return n;
      }
      if (!self->in_header_block_) return n;
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
      if (line.empty()) self->in_header_block_ = false;
      // A text stops at its first zero byte.
      const std::size_t zero = line.find('\0');
      if (zero != std::string_view::npos) line = line.substr(0, zero);
      self->header_text_.append(line);
      self->header_text_.append("\r\n");
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return n;
  }

  // Ends the transfer when no byte has moved for longer than the send time-out (while the body goes out) or the
  // receive time-out (while waiting for and reading the response). A body that keeps flowing is never cut.
  static int on_progress(void* self_ptr, curl_off_t, curl_off_t down_now, curl_off_t up_total, curl_off_t up_now) {
    auto* self = static_cast<CurlRequestObject*>(self_ptr);
    const auto now = std::chrono::steady_clock::now();
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(self->easy_.get(), CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    if (pretransfer == 0 || down_now != self->last_down_ || up_now != self->last_up_) {
      // Still connecting (the connect time-out rules that phase), or bytes moved.
      self->last_activity_ = now;
      self->last_down_ = down_now;
      self->last_up_ = up_now;
      return 0;
    }
    const std::int32_t limit = up_now < up_total ? self->send_ms_ : self->receive_ms_;
    if (limit <= 0) return 0;
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - self->last_activity_).count();
    return idle > limit ? 1 : 0;
  }

  CurlEasy easy_;
  std::int32_t resolve_ms_ = kDefaultResolveMs;
  std::int32_t connect_ms_ = kDefaultConnectMs;
  std::int32_t send_ms_ = kDefaultSendMs;
  std::int32_t receive_ms_ = kDefaultReceiveMs;
  std::string proxy_;
  bool follow_redirects_ = true;
  bool cookie_engine_on_ = false;

  bool opened_ = false;
  std::string verb_;
  std::string url_;
  std::vector<Header> headers_;
  std::string proxy_user_;
  std::string proxy_password_;
  std::string server_user_;
  std::string server_password_;

  bool succeeded_ = false;
  ByteSet body_;
  std::string header_text_;
  bool in_header_block_ = false;
  long status_ = 0;

  std::chrono::steady_clock::time_point last_activity_;
  curl_off_t last_down_ = -1;
  curl_off_t last_up_ = -1;
};

RequestObjectRef create_http_request_object() {
  if (!curl_global_once()) return nullptr;
  CurlEasy easy(curl_easy_init());
  if (!easy) return nullptr;
  try {
    return std::make_shared<CurlRequestObject>(std::move(easy));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
