// The argument record of http_request. A pointer member is a by-reference argument: null means omitted, and the
// routine then works on a fresh variable of its own whose content is dropped after the call.
#pragma once

#include <cstdint>

#include "platform/http_request_object.h"
#include "text/text.h"

struct HttpRequestArgs {
  Text url{};                           // the full request URL, also the default Referer
  std::int32_t method = 0;            // 0 GET, 1 POST, 2 HEAD; anything else GET
  Text post_data{};                     // the body when post_bytes is empty
  Text* cookies = nullptr;            // in: sent as "Cookie"; out: merged with the cookies the response set
  Text* new_cookies = nullptr;        // out: the cookies the response set, spaces removed
  Text* headers = nullptr;            // in: extra header lines (CR LF); out: completed with the defaults
  Text* response_headers = nullptr;   // out: the response's header lines
  std::int32_t* status = nullptr;     // out: the response status, 0 when there is none
  std::int32_t no_redirect = 0;       // non-zero: redirects are not followed
  ByteSet post_bytes{};                 // a byte body; sent instead of post_data when it holds a byte
  Text proxy{};                         // "host:port"; empty: no proxy call
  std::int32_t timeout_s = 0;         // seconds for each time-out; -1: the object's own; below 1: 15 s
  Text proxy_user{};                    // credentials are given when proxy and proxy_user are both set
  Text proxy_password{};
  std::int32_t proxy_cred_flag = 1;   // the credentials call's flags; 1: for the proxy
  RequestObjectRef* reuse_object = nullptr;  // given: run on this variable's object (even none), create nothing
};
