// The per-thread initialisation that every request raises and lowers around its work, in place of the system's
// component runtime. It only counts; nothing depends on the count but the balance of the calls.
#pragma once

// Raises the calling thread's count. Returns 0 for the first raise on the thread, 1 when it was already raised.
long CoInitialize(void* reserved);
// Lowers the calling thread's count; a count of 0 stays 0.
void CoUninitialize();
// The calling thread's current count.
int com_init_count();

// Raises the calling thread's count for as long as it lives: CoInitialize (null) when made, CoUninitialize when it
// goes, on every way out of the scope that holds it.
class ComInitialization {
 public:
  ComInitialization() { CoInitialize(nullptr); }
  ~ComInitialization() { CoUninitialize(); }
  ComInitialization(const ComInitialization&) = delete;
  ComInitialization& operator=(const ComInitialization&) = delete;
};
