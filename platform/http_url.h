// Turns a GBK URL text into the bytes that go on the wire.
#pragma once

#include <string>
#include <string_view>

// The URL with every byte that cannot stand in a URL percent-encoded with upper-case hex: the space, control bytes
// and DEL as themselves, each run of double-byte (non-ASCII) characters as the UTF-8 of its GBK decoding. Every
// other byte, '%' included, stays. The result holds no byte below 0x21 and none above 0x7E.
std::string escape_url_for_request(std::string_view gbk_url);
