// Runs a program as a child process with changes to the environment, and collects its exit code and standard
// error.
#pragma once

#include <map>
#include <optional>
#include <string>

struct ChildResult {
  int exit_code = -1;  // -1 also when it had to be killed
  bool timed_out = false;
  std::string error_output;
};

// Variables mapped to nullopt are removed; the others set. The child is killed after `timeout_ms`.
ChildResult run_child_program(const std::string& program,
                              const std::map<std::string, std::optional<std::string>>& env_changes,
                              int timeout_ms = 60000);
