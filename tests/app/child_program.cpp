/*
 * Runs a program as a child with its own environment and returns its exit code, whether it timed
 * out, and its standard error. The parent's environment is copied into a map, the changes are
 * applied, and the result is passed to posix_spawn with standard input and output on /dev/null and
 * standard error on a fresh temporary file. The child is polled every 20 ms until it exits or the
 * deadline passes, in which case it is killed; then the file is read back and removed.
 */
#include "tests/app/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

ChildResult run_child_program(const std::string& program,
                              const std::map<std::string, std::optional<std::string>>& env_changes, int timeout_ms) {
  ChildResult result;
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    // Entries without '=' are dropped, and a later duplicate name overwrites an earlier one.
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : env_changes) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);

  char err_path[] = "/tmp/child_stderr_XXXXXX";
  const int err_fd = mkstemp(err_path);
  // Without a temporary file the default result is returned: exit code -1, not timed out, and
  // empty output.
  if (err_fd < 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own copy as descriptor 2, so the parent's descriptor can be closed right
  // after spawning.
  close(err_fd);
  if (spawned == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    for (;;) {
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid, SIGKILL);
        // The blocking wait reaps the killed child, so no zombie process is left behind.
        waitpid(pid, &status, 0);
        result.timed_out = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal keeps the exit code of -1.
    if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  }
  // The file is read even if spawning failed; the output is then empty.
  std::ifstream in(err_path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  result.error_output = s.str();
  unlink(err_path);
  return result;
}
