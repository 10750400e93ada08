// open_url: starts the desktop's URL handler detached. The handler runs as a grandchild that init adopts, so the
// program neither waits for the browser nor leaves a zombie; only the short-lived middle child is reaped.
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/shell_text.h"

extern char** environ;

static constexpr const char* kUrlHandler = "xdg-open";

// Every place PATH offers for the handler, resolved before fork: after fork only async-signal-safe calls are
// allowed, since the GUI process runs other threads.
static std::vector<std::string> handler_candidates() {
  const char* path = std::getenv("PATH");
  std::string dirs = (path != nullptr && path[0] != '\0') ? path : "/usr/local/bin:/usr/bin:/bin";
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t colon = dirs.find(':', start);
    const std::size_t end = colon == std::string::npos ? dirs.size() : colon;
    const std::string dir = dirs.substr(start, end - start);
    out.push_back((dir.empty() ? std::string(".") : dir) + "/" + kUrlHandler);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return out;
}

void open_url(std::string_view address) {
  std::string url = utf8_from_gbk(address);
  const std::vector<std::string> candidates = handler_candidates();
  std::vector<const char*> paths;
  for (const auto& c : candidates) paths.push_back(c.c_str());
  char arg0[] = "xdg-open";
  char* argv[] = {arg0, url.data(), nullptr};

  const pid_t middle = fork();
  if (middle < 0) return;
  if (middle == 0) {
    if (fork() == 0) {
      setsid();
      syscall(SYS_close_range, 3U, ~0U, 0U);
      for (const char* p : paths) execve(p, argv, environ);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
}
