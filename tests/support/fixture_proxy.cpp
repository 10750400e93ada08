/*
 * Implements the forwarding proxy. The listener runs serve on one thread per connection. serve
 * reads each request and records it under the mutex. It answers 407 while Proxy-Authorization
 * differs from the Basic value computed in the constructor. A request that passes is rewritten to
 * origin form by loopback_target and origin_request and sent over a fresh loopback connection; the
 * origin's whole answer, read until the origin closes, is relayed before the client connection
 * ends.
 */
#include "tests/support/fixture_proxy.h"

#include <cstdlib>

std::string base64_encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Each full group of three bytes becomes four characters of six bits each; e.g. "Man" packs into
  // v = 0x4D616E and encodes as "TWFu".
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes are left over: two bytes give three characters and one '=', one byte gives
  // two characters and "==", e.g. "Ma" encodes as "TWE=".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// An empty user leaves expected_authorization_ empty, which serve takes as no check at all.
// listener_ is declared last, so it starts its threads only after the credential is already set.
FixtureProxy::FixtureProxy(std::string user, std::string password)
    : expected_authorization_(user.empty() ? std::string() : "Basic " + base64_encode(user + ":" + password)),
      listener_([this](FixtureConnection& c) { serve(c); }) {}

std::string FixtureProxy::address() const { return "127.0.0.1:" + std::to_string(port()); }

std::vector<ReceivedRequest> FixtureProxy::requests() const {
  std::lock_guard lock(mutex_);
  return received_;
}

// Splits "METHOD http://host:port/path VERSION" into the origin's port and the origin-form request line; only
// loopback origins qualify.
static bool loopback_target(std::string_view request_line, int& port, std::string& origin_line) {
  std::size_t sp1 = request_line.find(' ');
  std::size_t sp2 = request_line.rfind(' ');
  // The target is whatever lies between the first and the last space, so a line with fewer than
  // two spaces is rejected.
  if (sp1 == std::string_view::npos || sp2 <= sp1) return false;
  std::string_view target = request_line.substr(sp1 + 1, sp2 - sp1 - 1);
  constexpr std::string_view kPrefix = "http://127.0.0.1:";
  if (target.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view rest = target.substr(kPrefix.size());
  std::size_t slash = rest.find('/');
  // atoi stops at the first non-digit, so a missing or non-numeric port yields 0, which the return
  // value rejects.
  port = std::atoi(std::string(rest.substr(0, slash)).c_str());
  std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  origin_line = std::string(request_line.substr(0, sp1 + 1)) + std::string(path) +
                std::string(request_line.substr(sp2));
  return port > 0;
}

// The request as the origin gets it: origin-form request line, the proxy's own headers left out.
static std::string origin_request(const ReceivedRequest& request, const std::string& origin_line) {
  std::string out = origin_line + "\r\n";
  for (const auto& [name, value] : request.headers) {
    if (name.size() >= 6 && (name.compare(0, 6, "Proxy-") == 0 || name.compare(0, 6, "proxy-") == 0)) continue;
    out += name + ": " + value + "\r\n";
  }
  // The body is appended unchanged; a Content-Length header, if sent, is forwarded with the other
  // headers.
  return out + "\r\n" + request.body;
}

void FixtureProxy::serve(FixtureConnection& connection) {
  for (;;) {
    std::optional<ReceivedRequest> request = connection.read_request();
    if (!request) return;
    {
      std::lock_guard lock(mutex_);
      // Recording comes before the credential check, so requests answered with 407 appear in
      // requests() too.
      received_.push_back(*request);
    }
    if (!expected_authorization_.empty() && request->header("Proxy-Authorization") != expected_authorization_) {
      if (!connection.send_bytes("HTTP/1.1 407 Proxy Authentication Required\r\n"
                                 "Proxy-Authenticate: Basic realm=\"fixture\"\r\n"
                                 "Content-Length: 0\r\n\r\n"))
        return;
      // Stays on the same connection for the client's retry with credentials.
      continue;
    }
    int port = 0;
    std::string origin_line;
    UniqueFd origin;
    // An unparsable or non-loopback target and a failed connect both leave origin invalid, and
    // both get a 502.
    if (loopback_target(request->request_line, port, origin_line)) origin = connect_loopback(port);
    if (origin.get() < 0) {
      connection.send_bytes("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    FixtureConnection upstream(origin.get(), connection.stop_fd());
    std::string answer;
    // read_to_end returns only when the origin closes or the fixture stops, so the relay waits for
    // that. A failed send leaves answer empty, and the client then gets nothing before the close.
    if (upstream.send_bytes(origin_request(*request, origin_line))) upstream.read_to_end(answer);
    connection.send_bytes(answer);
    // Only one request is forwarded per connection: the client connection closes after the relay.
    return;
  }
}
