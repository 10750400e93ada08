// For tests against a loopback TLS server that holds a certificate of its own; the program never calls it.
#pragma once

#include <string_view>

#include "platform/http_request_object.h"

// A request object like create_http_request_object()'s that also trusts the certificates in `ca_pem` (PEM text);
// none for an empty text.
RequestObjectRef create_http_request_object_trusting(std::string_view ca_pem);
