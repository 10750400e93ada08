# The HTTP request object over libcurl, and the per-thread initialisation count around each request.
target_sources(platform PRIVATE
  curl_global.cpp
  com_init.cpp
  http_url.cpp
  http_redirect.cpp
  http_request_header_list.cpp
  http_response_buffer.cpp
  http_transfer_limits.cpp
  http_request_object.cpp)
