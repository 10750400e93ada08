/*
 * Tests the shell helpers from outside: which temporary folder is chosen for different
 * XDG_RUNTIME_DIR and TMPDIR settings, how write_bytes_to_file creates, truncates and refuses
 * files, and how open_url hands an address to an xdg-open script. Each test works in a fresh
 * folder from ShellTest and changes environment variables through ScopedEnv objects, which C++
 * destroys in reverse order, so each earlier value comes back. The open_url tests install a script
 * that reports what it saw by writing a temporary file and renaming it. The test therefore waits
 * for the final name and never reads half a record.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/shell.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps zero bytes and non-UTF-8 bytes exact for comparison. A file that cannot be
// opened gives an empty string, so a missing result shows up as a mismatch.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is read before the change so the destructor can restore it. Passing std::nullopt
  // removes the variable for the object's lifetime.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that was absent at construction is removed again, so the test's value does not leak
  // into later tests.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object. Every caller here passes a
  // string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ShellTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700. A failed ASSERT in
  // SetUp keeps the test body from running.
  void SetUp() override {
    char tmpl[] = "/tmp/shell_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Builds the folder name the code is expected to use under TMPDIR: the executable's base name, a
// dash and the effective uid. For example, /build/shell_test run by uid 1000 gives
// "shell_test-1000". readlink does not add a terminator, so the length n bounds the string.
std::string own_folder_name() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string exe(buf, static_cast<std::size_t>(n));
  return exe.substr(exe.rfind('/') + 1) + "-" + std::to_string(geteuid());
}

}  // namespace

TEST_F(ShellTest, TemporaryFolderIsThePrivateRuntimeFolder) {
  const fs::path runtime = dir_ / "run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.string());
  EXPECT_EQ(special_folder_path(kTemporaryFolder), runtime.string() + "/");
  // Any folder id other than kTemporaryFolder is expected to give an empty path; 5 is the id tried
  // here.
  EXPECT_EQ(special_folder_path(5), "");
}

TEST_F(ShellTest, RuntimeFolderThatOthersCanEnterOrThatIsALinkIsPassedOver) {
  const fs::path open_dir = dir_ / "open";
  ASSERT_EQ(mkdir(open_dir.c_str(), 0755), 0);
  // mkdir's mode is reduced by the umask, so chmod forces group and other access whatever the
  // umask is.
  ASSERT_EQ(chmod(open_dir.c_str(), 0755), 0);
  const fs::path private_dir = dir_ / "private";
  ASSERT_EQ(mkdir(private_dir.c_str(), 0700), 0);
  const fs::path link = dir_ / "link";
  fs::create_directory_symlink(private_dir, link);
  ScopedEnv tmp("TMPDIR", dir_.string());
  const std::string fallback = (dir_ / own_folder_name()).string() + "/";
  // Each rejected runtime folder is tried in turn: one others can enter, a link to a private
  // folder, and a missing path. Each must fall back to the program's own folder under TMPDIR, with
  // a trailing slash.
  for (const fs::path& runtime : {open_dir, link, dir_ / "missing"}) {
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.string());
    EXPECT_EQ(special_folder_path(kTemporaryFolder), fallback) << runtime;
  }
  struct stat st {};
  // lstat does not follow links, so a link left in place of the fallback folder would fail
  // S_ISDIR. The 07777 mask also catches setuid, setgid and sticky bits.
  ASSERT_EQ(lstat((dir_ / own_folder_name()).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// There are three phases on one path: a link is refused, a real folder with mode 0777 is refused,
// and the same folder after chmod 0700 is accepted. So an existing private folder is reused rather
// than required to be new.
TEST_F(ShellTest, OwnTemporaryFolderThatIsALinkOrOpenToOthersIsRefused) {
  ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmp("TMPDIR", dir_.string());
  const fs::path own = dir_ / own_folder_name();
  const fs::path elsewhere = dir_ / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  fs::create_directory_symlink(elsewhere, own);
  EXPECT_EQ(special_folder_path(kTemporaryFolder), "");

  // fs::remove deletes the link itself; the elsewhere folder it points to stays.
  fs::remove(own);
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  ASSERT_EQ(chmod(own.c_str(), 0777), 0);
  EXPECT_EQ(special_folder_path(kTemporaryFolder), "");

  ASSERT_EQ(chmod(own.c_str(), 0700), 0);
  EXPECT_EQ(special_folder_path(kTemporaryFolder), own.string() + "/");
}

TEST_F(ShellTest, FileIsWrittenWholeAndTruncatedWithPrivateMode) {
  const fs::path file = dir_ / "1.htm";
  ByteSet big(300000);
  // The cast keeps the low 8 bits of i*7, so every byte value appears. For example, i=37 gives
  // 259, which is stored as 3.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  big[5] = 0;  // zero bytes are data here
  ASSERT_TRUE(write_bytes_to_file(file.string(), big));
  EXPECT_EQ(read_file(file), std::string(big.begin(), big.end()));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Rewriting with shorter content checks truncation: the file must read "ab", not "ab" followed
  // by the old tail. Empty input must still succeed and leave a zero-length file.
  ASSERT_TRUE(write_bytes_to_file(file.string(), {'a', 'b'}));
  EXPECT_EQ(read_file(file), "ab");
  ASSERT_TRUE(write_bytes_to_file(file.string(), {}));
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(ShellTest, FileIsNeverWrittenThroughALink) {
  const fs::path target = dir_ / "target";
  { std::ofstream(target) << "keep"; }
  const fs::path link = dir_ / "1.htm";
  fs::create_symlink(target, link);
  // The link points at an existing file. The write must fail and leave the target's content alone.
  EXPECT_FALSE(write_bytes_to_file(link.string(), {'x'}));
  EXPECT_EQ(read_file(target), "keep");
  // A path inside a missing folder fails rather than creating the folder.
  EXPECT_FALSE(write_bytes_to_file((dir_ / "no-such-folder" / "1.htm").string(), {'x'}));
}

namespace {

// True once this process has no child left, waiting up to 10 s. A zombie counts as a child; WNOWAIT leaves its
// status for whoever reaps it.
bool no_child_left() {
  for (int i = 0; i < 500; ++i) {
    siginfo_t info{};
    errno = 0;
    // ECHILD means there is no child at all, running or zombie. A 0 from WNOHANG while a child
    // still runs leads to another wait.
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// An "xdg-open" shell script of the test's own, first on PATH, after a folder without one.
class OpenUrlTest : public ShellTest {
 protected:
  // The script first changes into the test folder, so the relative file names in each body land in
  // dir_. owner_all makes it executable. A missing folder comes first on PATH, and the system
  // folders come after bin so the script's own commands still resolve.
  void install_handler(const std::string& body) {
    const fs::path bin = dir_ / "bin";
    fs::create_directory(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\ncd '" << dir_.string() << "'\n" << body;
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    path_.emplace("PATH", (dir_ / "nothing-here").string() + ":" + bin.string() + ":/usr/bin:/bin");
  }
  // The content of a file of the test's folder once it exists (the handler writes and renames it), waiting up to
  // 10 s.
  std::string wait_for(const std::string& name) const {
    // After a timeout the loop still reads the file. A missing file reads as empty, so the test
    // fails on the comparison instead of hanging.
    for (int i = 0; i < 500 && !fs::exists(dir_ / name); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return read_file(dir_ / name);
  }

  std::optional<ScopedEnv> path_;
};

// A descriptor of the program's own, open across exec, at a number that the handler's shell does not use.
class InheritableFd {
 public:
  // F_DUPFD returns the lowest free number at or above 100. The duplicate does not carry
  // FD_CLOEXEC, so it stays open across exec unless open_url closes it. The first descriptor is
  // closed so only the high one remains.
  InheritableFd() {
    const int fd = open("/dev/null", O_RDONLY);
    fd_ = fcntl(fd, F_DUPFD, 100);
    close(fd);
  }
  ~InheritableFd() { close(fd_); }
  InheritableFd(const InheritableFd&) = delete;
  InheritableFd& operator=(const InheritableFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace

TEST_F(OpenUrlTest, HandsTheAddressOverAsOneArgumentAndLeavesNoChild) {
  // The script records the argument count, then the first argument. A count of 1 shows the address
  // was not split into words.
  install_handler("printf '%s|%s' \"$#\" \"$1\" > opened.tmp\nmv opened.tmp opened\n");
  // Shell syntax stays text; the GBK name 中 reaches the handler as UTF-8.
  open_url("http://h.example/a b;$(touch x)'\"&\xD6\xD0");
  EXPECT_EQ(wait_for("opened"), "1|http://h.example/a b;$(touch x)'\"&\xE4\xB8\xAD");
  // The touch inside $(...) must not run. The test checks both the handler's folder and the test's
  // current folder.
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
  EXPECT_TRUE(no_child_left());
}

TEST_F(OpenUrlTest, HandlerRunsInASessionOfItsOwnWithNullStreamsAndNoOtherDescriptor) {
  const InheritableFd own;
  ASSERT_GE(own.get(), 100);
  const std::string fd = std::to_string(own.get());
  // The script reads the fields of /proc/$$/stat up to the session id. It then reads where
  // descriptors 0 to 2 point, and whether the test's high descriptor is still open in the handler.
  install_handler(
      "read -r pid comm state ppid pgrp session rest < /proc/$$/stat\n"
      "streams=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\"\n"
      "if [ -e /proc/$$/fd/" + fd + " ]; then own=inherited; else own=closed; fi\n"
      "printf '%s\\n%s\\n%s\\n' \"$$ $session\" \"$streams\" \"$own\" > opened.tmp\nmv opened.tmp opened\n");
  open_url("http://h.example/");
  std::istringstream record(wait_for("opened"));
  std::string pid, session, streams, own_fd;
  // std::ws skips the newline after the session id, so getline reads the streams line and not an
  // empty rest.
  record >> pid >> session >> std::ws;
  std::getline(record, streams);
  std::getline(record, own_fd);
  EXPECT_EQ(session, pid);  // the handler leads a new session
  EXPECT_NE(session, std::to_string(getsid(0)));
  EXPECT_EQ(streams, "/dev/null /dev/null /dev/null");
  EXPECT_EQ(own_fd, "closed");
  EXPECT_TRUE(no_child_left());
}

TEST_F(OpenUrlTest, ReturnsWhileTheHandlerRunsAndReapsItOnceItEnds) {
  // The handler runs until the test lets it go (or 30 s have passed).
  install_handler(
      "touch started\n"
      "i=0; while [ ! -e release ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i + 1)); done\n"
      "touch ended\n");
  open_url("http://h.example/");
  wait_for("started");
  // ended is still absent while the script waits for release, which shows open_url returned
  // without waiting for the handler.
  EXPECT_FALSE(fs::exists(dir_ / "ended"));
  std::ofstream(dir_ / "release").close();
  wait_for("ended");
  EXPECT_TRUE(no_child_left());
}

TEST_F(OpenUrlTest, WithoutAHandlerReturnsQuietly) {
  // PATH holds only a missing folder, so no xdg-open can be found. open_url must return without
  // leaving any child, running or exited, to reap.
  ScopedEnv path("PATH", (dir_ / "empty").string());
  open_url("http://h.example/");
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}
