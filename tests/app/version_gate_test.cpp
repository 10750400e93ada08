// The version gate at the program's start, in death-test children that start the program as its start routine
// does (see gate_child.h).
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/site_hosts.h"
#include "tests/app/gate_child.h"
#include "tests/support/fixture_server.h"
#include "tests/support/loopback_listener.h"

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
  // One request per start, for the version file of the tool's site.
  const std::string version_request = "GET http://" + std::string(kToolSiteHost) + "/php/update.txt HTTP/1.0";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          FixtureServer server({c.reply});
          start_program(server.port(), [&] {
            std::string lines;
            for (const ReceivedRequest& r : server.requests()) lines += (lines.empty() ? "" : ", ") + r.request_line;
            return lines;
          });
        },
        ::testing::ExitedWithCode(0), update_path_output(version_request));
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
