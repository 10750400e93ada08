// One synchronous HTTP request with the program's default headers, time-outs and cookies. Failures are silent:
// they show only as an empty body, empty response headers, status 0 and no new cookies.
#pragma once

#include <functional>

#include "platform/http_request_object.h"
#include "text/text.h"
#include "web/http_request_args.h"

// Makes the request object for one call; none when it cannot be made.
using RequestObjectFactory = std::function<RequestObjectRef()>;

// Runs the request on a new request object (or args.reuse_object) and returns the response body.
ByteSet http_request(const HttpRequestArgs& args);
// The same with the request object made by `create_object`.
ByteSet http_request(const HttpRequestArgs& args, const RequestObjectFactory& create_object);
