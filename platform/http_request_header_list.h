// The request headers a caller set on one request of the request object, and the header lines each hop of that
// request sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/curl_handles.h"

class RequestHeaderList {
 public:
  // Adds one header, kept in the order set; false, and nothing added, for a name that is no HTTP token or a value
  // with a line break or a zero byte (either could split the request).
  bool add(std::string name, std::string value);
  void clear() { headers_.clear(); }

  // The caller's Cookie header values joined as one cookie text, for a hop where the engine's cookies join them.
  std::string cookie_text() const;

  // Appends the header lines in the order they were set, then the object's own: keep-alive, and no header libcurl
  // would add on its own (Accept, Content-Type, Expect). The first hop carries the caller's Cookie header as set; a
  // later hop sends it inside the one Cookie line libcurl builds with the cookies the earlier hops were given, and a
  // hop to another server carries neither the caller's cookies nor the caller's Authorization. False when libcurl
  // cannot take a line.
  bool append_lines(CurlSlist& list, bool first_hop, bool same_origin) const;

 private:
  struct Header {
    std::string name;
    std::string value;
  };
  bool has(std::string_view name) const;
  std::vector<Header> headers_;
};
