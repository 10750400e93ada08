/*
 * Finds the user's private temporary folder and writes whole files. special_folder_path prefers
 * XDG_RUNTIME_DIR when it is absolute and private; otherwise it makes <TMPDIR or
 * /tmp>/<program>-<uid>. Either folder must pass is_private_folder, and the result comes back in
 * GBK with a trailing slash. write_bytes_to_file takes a GBK path and opens its UTF-8 form.
 */
#include "platform/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/shell_text.h"

// A folder that only this user can enter: a real directory (no link), owned by the user, mode 0700.
static bool is_private_folder(const std::string& path) {
  struct stat st {};
  // lstat rather than stat, so a symbolic link to a directory is seen as a link and rejected.
  if (lstat(path.c_str(), &st) != 0) return false;
  // The 07777 mask also keeps the setuid, setgid and sticky bits, so a mode such as 01700 fails
  // the test.
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

static std::string program_name() {
  char buf[4096];
  // readlink writes no terminator, so the string is built from the returned length. On failure the
  // name is "program".
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("program");
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// <TMPDIR or /tmp>/<program>-<uid>, created private; empty when it cannot be made private.
static std::string own_temp_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  // A relative or unset TMPDIR falls back to /tmp. Trailing slashes are then stripped, so "/tmp/"
  // gives "/tmp/<program>-<uid>", while "/" itself is kept.
  std::string base = (tmpdir != nullptr && tmpdir[0] == '/') ? tmpdir : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = base + "/" + program_name() + "-" + std::to_string(geteuid());
  // An existing folder is accepted here, but only if it passes the ownership and mode check below;
  // a folder made by another user fails it.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return is_private_folder(folder) ? folder : std::string();
}

Text special_folder_path(int folder_code) {
  if (folder_code != kTemporaryFolder) return {};
  std::string folder;
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (runtime_dir != nullptr && runtime_dir[0] == '/' && is_private_folder(runtime_dir)) {
    folder = runtime_dir;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  } else {
    folder = own_temp_folder();
  }
  if (folder.empty()) return {};
  return gbk_from_utf8(folder + "/");
}

bool write_bytes_to_file(std::string_view path, const ByteSet& bytes) {
  const std::string native = utf8_from_gbk(path);
  if (native.empty()) return false;
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. Mode 0600
  // applies only when the file is created.
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop resumes from done. EINTR retries; zero or
  // any other error stops the loop.
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      ok = false;
    }
  }
  // The descriptor is closed even after a failed write, and a failing close also makes the result
  // false.
  return close(fd) == 0 && ok;
}
