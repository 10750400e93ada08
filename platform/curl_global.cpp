#include "platform/curl_global.h"

#include <curl/curl.h>

// Holds libcurl's global state for the life of the process and hands it back at exit.
struct CurlGlobalState {
  CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  ~CurlGlobalState() {
    if (code == CURLE_OK) curl_global_cleanup();
  }
};

bool curl_global_once() {
  // A function-local static: initialised once, thread-safely, on first use.
  static const CurlGlobalState global;
  return global.code == CURLE_OK;
}
