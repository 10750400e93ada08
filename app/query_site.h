// The exposure site's addresses, all built from one host name (host, optionally ":port", without the www label).
#pragma once

#include <string_view>

#include "text/text.h"

struct ExposureSite {
  Text exposure_home_url;  // request 1: "http://www." host, nothing after the host
  Text exposure_list_url;  // request 2: "http://" host "/list.php?s=", followed by the encoded name
  Text exposure_site_url;  // request 3: "http://www." host "/", followed by the report link
  Text picture_prefix;     // put in place of each picture tag: the tag followed by exposure_site_url
};

ExposureSite exposure_site(std::string_view host);
