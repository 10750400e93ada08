// open_url: starts the desktop's URL handler with posix_spawn, which is safe from a process that runs many
// threads (the web engine's), and never waits for it on the caller's thread.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <future>
#include <string>
#include <system_error>
#include <thread>

#include "platform/shell.h"
#include "platform/shell_text.h"

extern char** environ;

namespace {

constexpr const char* kUrlHandler = "xdg-open";

class SpawnAttributes {
 public:
  SpawnAttributes() {
    ok_ = posix_spawnattr_init(&attr_) == 0;
    // A session of its own: the browser outlives the program and is not in its terminal's job control.
    ok_ = ok_ && posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID) == 0;
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  bool ok() const { return ok_; }
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
  bool ok_ = false;
};

class SpawnFileActions {
 public:
  SpawnFileActions() {
    ok_ = posix_spawn_file_actions_init(&actions_) == 0;
    ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0;
    ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0;
    ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0;
    // The program's sockets and files, whether or not marked close-on-exec, stay with the program.
    ok_ = ok_ && posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
  }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  bool ok() const { return ok_; }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

// The handler's pid, or -1 when it could not be started.
pid_t spawn_handler(std::string& url) noexcept {
  const SpawnAttributes attr;
  const SpawnFileActions actions;
  if (!attr.ok() || !actions.ok()) return -1;
  char arg0[] = "xdg-open";
  char* argv[] = {arg0, url.data(), nullptr};
  pid_t pid = -1;
  return posix_spawnp(&pid, kUrlHandler, actions.get(), attr.get(), argv, environ) == 0 ? pid : -1;
}

}  // namespace

void open_url(std::string_view address) {
  std::string url = utf8_from_gbk(address);
  // A detached thread per handler waits for exactly that pid: the caller never blocks, no zombie stays, and
  // neither SIGCHLD nor any other child's status is touched. It exists before the spawn, so a handler is only
  // started when it can be reaped.
  std::promise<pid_t> started;
  try {
    std::thread([pid = started.get_future()]() mutable {
      const pid_t child = pid.get();
      if (child <= 0) return;
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    return;
  }
  started.set_value(spawn_handler(url));
}
