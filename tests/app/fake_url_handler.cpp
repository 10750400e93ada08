/*
 * Creates a temporary folder holding an executable xdg-open script that appends its first argument
 * as one line to the file opened. The destructor removes the folder. opened() rereads the whole
 * file every 20 ms until enough lines appear or the wait runs out.
 */
#include "tests/app/fake_url_handler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

FakeUrlHandler::FakeUrlHandler() {
  char tmpl[] = "/tmp/fake_url_handler_XXXXXX";
  folder_ = mkdtemp(tmpl) != nullptr ? tmpl : "/tmp";
  const std::string script = folder_ + "/xdg-open";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\n"
        << "printf '%s\\n' \"$1\" >> '" << folder_ << "/opened'\n";
  }
  chmod(script.c_str(), 0700);
}

FakeUrlHandler::~FakeUrlHandler() { std::filesystem::remove_all(folder_); }

std::vector<std::string> FakeUrlHandler::opened(std::size_t at_least, int wait_ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  std::vector<std::string> lines;
  for (;;) {
    lines.clear();
    std::ifstream in(folder_ + "/opened");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // With the defaults of 0 and 0 this returns at once with whatever has been recorded.
    if (lines.size() >= at_least || std::chrono::steady_clock::now() >= deadline) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
