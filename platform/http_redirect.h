// What the request object needs to follow a redirect itself: where a response points, where that lands, and
// whether the object may go there.
#pragma once

#include <string>
#include <string_view>

// True for a URL libcurl parses as given, with the http or https scheme and no guessing.
bool is_http_url(const std::string& url);

// "scheme://host:port" of an http or https URL, letter case folded and the default port filled in; empty when the
// URL cannot be read. Two URLs with the same origin reach the same server.
std::string origin_of(const std::string& url);

// The value of the first Location line of a header text, without the spaces around it; empty when there is none.
std::string location_of(std::string_view header_text);

// The absolute URL a Location names, read against the URL that was answered, with spaces and bytes above 0x7E
// percent-encoded as libcurl does when it follows a redirect itself; empty when it cannot be read.
std::string resolve_location(const std::string& base, const std::string& location);

// The statuses whose Location the object follows.
bool is_followed_redirect(long status);

// True when a redirect would leave https for plain http: what went encrypted must not go on in the clear.
bool is_downgrade(const std::string& from_url, const std::string& to_url);
