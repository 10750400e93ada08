#include "platform/com_init.h"

#include "platform/curl_global.h"

// Per thread, like the system's apartment count; thread-local storage is this thread's own, not shared state.
static thread_local int init_count = 0;

long CoInitialize(void*) {
  curl_global_once();
  return init_count++ == 0 ? 0 : 1;
}

void CoUninitialize() {
  if (init_count > 0) --init_count;
}

int com_init_count() { return init_count; }
