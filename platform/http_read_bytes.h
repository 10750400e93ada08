// Reading a whole URL by one HTTP GET into a byte set, as the version gate needs it.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/text.h"

// What a read keeps at most; the version file is a few bytes.
inline constexpr std::size_t kMaxBodyBytes = 1 << 20;

// One HTTP/1.0 GET of `url` (cut before its first "#"; http and https only) that always goes to the server: the
// body of any status, or the bytes received before a failure, or the empty byte set. Reports no error.
ByteSet http_read_bytes(std::string_view url);
