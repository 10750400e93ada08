// The version gate at the program's start, in a death-test child that starts the program as its start routine
// does: the version file is answered by a loopback server that the program reaches as its HTTP proxy, the box is
// answered and written to standard error with what the child saw at that moment, and a fake URL handler records
// what the program opens. The child's standard error is then matched by the parent.
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_definition.h"
#include "app/main_window_ids.h"
#include "app/site_hosts.h"
#include "platform/window_kit.h"
#include "platform/window_kit_window.h"
#include "tests/app/fake_url_handler.h"
#include "tests/platform/box_answerer.h"
#include "tests/support/fixture_server.h"
#include "tests/support/loopback_listener.h"

namespace {

const std::string kSiteRoot = "http://" + std::string(kToolSiteHost) + "/";
const std::string kVersionRequest = "GET http://" + std::string(kToolSiteHost) + "/php/update.txt HTTP/1.0";
// [信息：] 发现新版本，您需要更新才能继续使用！
const std::string kUpdateBox =
    "box [\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A] "
    "\xE5\x8F\x91\xE7\x8E\xB0\xE6\x96\xB0\xE7\x89\x88\xE6\x9C\xAC\xEF\xBC\x8C\xE6\x82\xA8\xE9\x9C\x80\xE8\xA6\x81"
    "\xE6\x9B\xB4\xE6\x96\xB0\xE6\x89\x8D\xE8\x83\xBD\xE7\xBB\xA7\xE7\xBB\xAD\xE4\xBD\xBF\xE7\x94\xA8\xEF\xBC\x81";

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : ", ") + line;
  return out;
}

// `text` matched literally by a death-test regex.
std::string literally(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// What the child writes when the gate takes the update path: the box, with the window still unshown, nothing
// opened and the requests the server saw; then, as the program releases its window on the way out, the address
// the handler was given.
std::string update_path_output(const std::string& requests) {
  return literally(kUpdateBox + "\nwindow shown: no\nopened before the box: \nrequests: " + requests + "\n") +
         "(.|\n)*" + literally("opened after the box: " + kSiteRoot + "\n");
}

// Starts the program as its start routine does, with the version file answered through `proxy_port` and the
// fake handler first on PATH. `requests` tells what the server has seen.
void start_program(int proxy_port, const std::function<std::string()>& requests) {
  FakeUrlHandler handler;
  setenv("PATH", (handler.folder() + ":/usr/bin:/bin").c_str(), 1);
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy_port)).c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  std::vector<WindowDef> definitions;
  definitions.push_back(main_window_definition());
  const KitRuntime runtime(std::move(definitions));
  const BoxAnswerer answerer([&] {
    KitWindow* window = find_kit_window(kMainWindowId);
    if (window != nullptr) {
      QObject::connect(window, &QObject::destroyed, [&handler] {
        const std::string line = "opened after the box: " + joined(handler.opened(1, 5000)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
      });
    }
    return "\nwindow shown: " + std::string(window != nullptr && window->isVisible() ? "yes" : "no") +
           "\nopened before the box: " + joined(handler.opened()) + "\nrequests: " + requests();
  });
  // A program that lets the gate through would run on: the child ends itself, with a code of its own.
  QTimer::singleShot(30000, [] {
    std::fputs("still running after 30 s\n", stderr);
    std::_Exit(3);
  });
  load_start_window(kMainWindowId);
  run_message_loop();
}

}  // namespace

TEST(VersionGateDeathTest, AnyBodyButOneZeroTellsTheUserOpensTheSiteAndEndsWithZero) {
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
    // One request per start, for the version file of the tool's site.
    EXPECT_EXIT(
        {
          FixtureServer server({c.reply});
          start_program(server.port(), [&] {
            std::vector<std::string> lines;
            for (const ReceivedRequest& r : server.requests()) lines.push_back(r.request_line);
            return joined(lines);
          });
        },
        ::testing::ExitedWithCode(0), update_path_output(kVersionRequest));
  }
}

TEST(VersionGateDeathTest, NoServerAtAllTakesTheUpdatePath) {
  EXPECT_EXIT(
      {
        RefusingPort refusing;
        start_program(refusing.port(), [] { return std::string(); });
      },
      ::testing::ExitedWithCode(0), update_path_output(""));
}
