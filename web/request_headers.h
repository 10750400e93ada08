// The request headers of every request: the program's five defaults completing the caller's header text, and the
// header calls on the request object.
#pragma once

#include <string_view>

#include "platform/http_request_object.h"
#include "text/text.h"

// Appends each default header whose test text ("Accept:", "Referer:", "Accept-Language:", "User-Agent:",
// "Content-Type:") does not occur anywhere in `headers` (exact bytes), each after a CR LF; an empty text becomes
// "Accept: */*" first. The Referer default is `url`, with any CR or LF in it percent-encoded.
void add_default_headers(Text& headers, std::string_view url);

// Gives the request "Cookie" with `cookies` first when they are not empty, then one header per non-empty CR LF
// line of `headers`, in order, duplicates included.
void apply_request_headers(HttpRequestObject& request, std::string_view headers, std::string_view cookies);

// The text before / after the first colon of the line, trimmed at both ends; empty when the line has no colon.
Text header_name(std::string_view line);
Text header_value(std::string_view line);
