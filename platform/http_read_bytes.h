// Reading a whole URL by one HTTP GET into a byte set, as the version gate needs it.
#pragma once

#include <string_view>

#include "text/text.h"

// One HTTP/1.0 GET of `url` (cut before its first "#"; http and https only) that always goes to the server: the
// body of any status, or the bytes received before a failure, or the empty byte set. Reports no error.
ByteSet http_read_bytes(std::string_view url);
