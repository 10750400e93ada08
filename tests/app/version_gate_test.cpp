// The version gate through the built program: the version file is answered by a loopback server that the
// program reaches as its HTTP proxy, message boxes are answered on standard error, and a fake URL handler records
// what the program opens.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/app/child_program.h"
#include "tests/app/fake_url_handler.h"
#include "tests/support/fixture_server.h"
#include "tests/support/loopback_listener.h"

namespace {

const std::string kSiteRoot = std::string("http://") + TOOL_SITE_HOST_TEXT + "/";
// message box [信息：] 发现新版本，您需要更新才能继续使用！
const std::string kUpdateBox =
    "message box [\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A] "
    "\xE5\x8F\x91\xE7\x8E\xB0\xE6\x96\xB0\xE7\x89\x88\xE6\x9C\xAC\xEF\xBC\x8C\xE6\x82\xA8\xE9\x9C\x80\xE8\xA6\x81"
    "\xE6\x9B\xB4\xE6\x96\xB0\xE6\x89\x8D\xE8\x83\xBD\xE7\xBB\xA7\xE7\xBB\xAD\xE4\xBD\xBF\xE7\x94\xA8\xEF\xBC\x81";

ChildResult run_program(const std::string& program, int proxy_port, const FakeUrlHandler& handler) {
  // In sanitizer builds the program also loads the prebuilt web engine and font libraries, whose own leaks and
  // sized deletes are not the program's.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options =
      std::string(asan != nullptr ? asan : "") + ":detect_leaks=0:new_delete_type_mismatch=0";
  return run_child_program(program, {{"QT_QPA_PLATFORM", "offscreen"},
                                     {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"},
                                     {"ASAN_OPTIONS", asan_options},
                                     {"http_proxy", "http://127.0.0.1:" + std::to_string(proxy_port)},
                                     {"no_proxy", std::nullopt},
                                     {"NO_PROXY", std::nullopt},
                                     {"PATH", handler.folder() + ":/usr/bin:/bin"},
                                     {"WINDOW_KIT_ANSWER_BOXES", "1"}});
}

}  // namespace

TEST(VersionGate, AnyBodyButOneZeroTellsTheUserOpensTheSiteAndEndsWithZero) {
  struct Case {
    const char* name;
    FixtureReply reply;
  };
  const Case cases[] = {
      {"CR LF after", http_reply(200, {}, "1.0\r\n")},
      {"empty body", http_reply(200, {}, "")},
      {"404 page", http_reply(404, {"Content-Type: text/html"}, "<html><body>Not Found</body></html>")},
      {"1.00", http_reply(200, {}, "1.00")},
      {"space before", http_reply(200, {}, " 1.0")},
      {"UTF-8 signature", http_reply(200, {}, "\xEF\xBB\xBF" "1.0")},
      {"zero byte first", http_reply(200, {}, std::string("\0" "1.0", 4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureServer server({c.reply});
    FakeUrlHandler handler;
    const ChildResult result = run_program(PROGRAM_PATH, server.port(), handler);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 0) << result.error_output;
    EXPECT_NE(result.error_output.find(kUpdateBox), std::string::npos) << result.error_output;
    EXPECT_EQ(handler.opened(1, 5000), std::vector<std::string>{kSiteRoot});
    // One request per start, for the version file of the tool's site.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].request_line,
              std::string("GET http://") + TOOL_SITE_HOST_TEXT + "/php/update.txt HTTP/1.0");
  }
}

TEST(VersionGate, NoServerAtAllTakesTheUpdatePath) {
  RefusingPort refusing;
  FakeUrlHandler handler;
  const ChildResult result = run_program(PROGRAM_PATH, refusing.port(), handler);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.error_output.find(kUpdateBox), std::string::npos) << result.error_output;
  EXPECT_EQ(handler.opened(1, 5000), std::vector<std::string>{kSiteRoot});
}

TEST(VersionGate, WithoutTheBrowserPluginTheProgramWarnsAndGoesOn) {
  // The program alone in a folder of its own: its plugin is missing there.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("gate_alone_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / "tarnix";
  std::filesystem::copy_file(PROGRAM_PATH, copy, std::filesystem::copy_options::overwrite_existing);
  RefusingPort refusing;
  FakeUrlHandler handler;
  const ChildResult result = run_program(copy.string(), refusing.port(), handler);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(result.exit_code, 0) << result.error_output;
  // [告警:] 无法载入支持库：<folder>/libbrowserbox.so, then loading goes on to the gate.
  const std::string warning = "message box [\xE5\x91\x8A\xE8\xAD\xA6:] \xE6\x97\xA0\xE6\xB3\x95\xE8\xBD\xBD\xE5\x85\xA5"
                              "\xE6\x94\xAF\xE6\x8C\x81\xE5\xBA\x93\xEF\xBC\x9A" +
                              (folder / "libbrowserbox.so").string();
  const auto warned = result.error_output.find(warning);
  EXPECT_NE(warned, std::string::npos) << result.error_output;
  EXPECT_GT(result.error_output.find(kUpdateBox), warned);
}
