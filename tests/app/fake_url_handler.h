// A stand-in for the desktop's URL handler: an "xdg-open" script in a folder of its own that records each address
// it is given, to be put first on PATH.
#pragma once

#include <string>
#include <vector>

class FakeUrlHandler {
 public:
  FakeUrlHandler();
  ~FakeUrlHandler();
  FakeUrlHandler(const FakeUrlHandler&) = delete;
  FakeUrlHandler& operator=(const FakeUrlHandler&) = delete;

  // The folder that holds the script.
  const std::string& folder() const { return folder_; }
  // The addresses recorded so far, one per start, waiting up to `wait_ms` for at least `at_least` of them.
  std::vector<std::string> opened(std::size_t at_least = 0, int wait_ms = 0) const;

 private:
  std::string folder_;
};
