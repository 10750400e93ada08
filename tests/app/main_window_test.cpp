// The real main window in-process: the gate answered on loopback (the program's HTTP proxy), the layout on
// loading and on every size change, and the two links.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_definition.h"
#include "app/main_window_ids.h"
#include "app/site_hosts.h"
#include "app/version_gate.h"
#include "platform/window_kit.h"
#include "platform/window_kit_window.h"
#include "tests/app/fake_url_handler.h"
#include "tests/support/fixture_server.h"

namespace {

// The six values the layout writes, in its order.
struct Layout {
  std::int32_t report_left, query_left, edit_width, browser_width, browser_height, label_top;
  bool operator==(const Layout&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Layout& l) {
  return os << "{" << l.report_left << ", " << l.query_left << ", " << l.edit_width << ", " << l.browser_width << ", "
            << l.browser_height << ", " << l.label_top << "}";
}

Layout current_layout() {
  return {read_property(kMainWindowId, kButtonEx2, kPropLeft), read_property(kMainWindowId, kButtonEx1, kPropLeft),
          read_property(kMainWindowId, kEditboxEx1, kPropWidth), read_property(kMainWindowId, kBrowseboxEx1, kPropWidth),
          read_property(kMainWindowId, kBrowseboxEx1, kPropHeight), read_property(kMainWindowId, kLabelEx1, kPropTop)};
}

KitWindow* main_window() { return find_kit_window(kMainWindowId); }

void send_mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// One runtime per process (the web engine starts once); each test loads the main window anew behind a gate
// server that answers the version file, with a fake URL handler first on PATH.
class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<WindowDef> defs;
    defs.push_back(main_window_definition());
    runtime_ = new KitRuntime(std::move(defs));
  }
  static void TearDownTestSuite() {
    delete runtime_;
    runtime_ = nullptr;
  }

  void SetUp() override { setenv("PATH", (handler_.folder() + ":/usr/bin:/bin").c_str(), 1); }

  void TearDown() override {
    if (KitWindow* w = main_window()) delete w;
    unsetenv("http_proxy");
  }

  // Loads the main window with the version file answered by `body`; the server that answered.
  std::unique_ptr<FixtureServer> load_with_version(const std::string& body) {
    auto server = std::make_unique<FixtureServer>(std::vector<FixtureReply>{http_reply(200, {}, body)});
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
    unsetenv("no_proxy");
    load_start_window(kMainWindowId);
    return server;
  }

  void resize_window(int width, int height) {
    write_property(kMainWindowId, kMainWindowSelf, kPropWidth, width);
    write_property(kMainWindowId, kMainWindowSelf, kPropHeight, height);
    QCoreApplication::processEvents();
  }

  FakeUrlHandler handler_;
  static KitRuntime* runtime_;
};

KitRuntime* MainWindowTest::runtime_ = nullptr;

}  // namespace

TEST_F(MainWindowTest, VersionOneZeroShowsTheWindowLaidOutForItsDesignedSize) {
  for (const std::string& body : {std::string("1.0"), std::string("1.0\0garbage", 11)}) {
    const auto server = load_with_version(body);
    ASSERT_NE(main_window(), nullptr);
    EXPECT_TRUE(main_window()->isVisible());
    EXPECT_EQ(read_property(kMainWindowId, kMainWindowSelf, kPropWidth), 415);
    EXPECT_EQ(read_property(kMainWindowId, kMainWindowSelf, kPropHeight), 394);
    EXPECT_EQ(current_layout(), (Layout{326, 248, 230, 381, 289, 371}));
    // What the layout leaves alone stays as the definition has it.
    EXPECT_EQ(read_property(kMainWindowId, kEditboxEx1, kPropLeft), 16);
    EXPECT_EQ(read_property(kMainWindowId, kBrowseboxEx1, kPropTop), 77);
    EXPECT_EQ(read_property(kMainWindowId, kLabelEx1, kPropLeft), -104);
    EXPECT_EQ(read_property(kMainWindowId, kLabelEx1, kPropWidth), 384);
    EXPECT_EQ(read_text_property(kMainWindowId, kLabelEx1, kPropText), "Tarnix www." + std::string(kToolSiteHost));
    EXPECT_EQ(main_window()->windowTitle(), "VelquistV1.2 - Tarnix");
    EXPECT_TRUE(handler_.opened().empty());
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->requests()[0].request_line,
              "GET http://" + std::string(kToolSiteHost) + "/php/update.txt HTTP/1.0");
    delete main_window();
  }
}

TEST_F(MainWindowTest, EverySizeChangeLaysTheControlsOutAgain) {
  const auto server = load_with_version("1.0");
  struct Case {
    int width, height;
    Layout expected;
  };
  const Case cases[] = {
      {600, 500, {511, 433, 415, 566, 395, 477}},
      {184, 104, {95, 17, 0, 150, 0, 81}},       // narrower than 185, lower than 105: sizes written as 0
      {80, 300, {-9, -87, 0, 46, 195, 277}},     // a negative left is written unchanged
      {415, 394, {326, 248, 230, 381, 289, 371}},
  };
  for (const Case& c : cases) {
    resize_window(c.width, c.height);
    EXPECT_EQ(current_layout(), c.expected) << c.width << " x " << c.height;
  }
  // Minimised, the window reports the desktop's iconic size; restoring lays out from the real size again.
  main_window()->showMinimized();
  QCoreApplication::processEvents();
  EXPECT_EQ(current_layout(), (Layout{71, -7, 0, 126, 0, 5}));
  main_window()->showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(current_layout(), (Layout{326, 248, 230, 381, 289, 371}));
  main_window()->showMaximized();
  QCoreApplication::processEvents();
  const int w = main_window()->width();
  const int h = main_window()->height();
  EXPECT_GT(w, 415);
  EXPECT_EQ(current_layout(), (Layout{w - 89, w - 167, w - 185, w - 34, h - 105, h - 23}));
}

TEST_F(MainWindowTest, LabelPressOpensTheSiteAndReportButtonClickOpensTheForum) {
  const auto server = load_with_version("1.0");
  const std::string root = "http://" + std::string(kToolSiteHost) + "/";
  const std::string forum = root + "forum.php?mod=post&action=newthread&fid=37";
  QWidget* label = QApplication::widgetAt(main_window()->mapToGlobal(QPoint(60, 380)));
  QPushButton* report = nullptr;
  for (auto* b : main_window()->findChildren<QPushButton*>()) {
    if (b->x() == read_property(kMainWindowId, kButtonEx2, kPropLeft)) report = b;
  }
  ASSERT_NE(label, nullptr);
  ASSERT_NE(report, nullptr);

  // The label opens on the press, whatever follows; every press opens again.
  send_mouse(label, QEvent::MouseButtonPress, {150, 5}, Qt::LeftButton);
  EXPECT_EQ(handler_.opened(1, 5000), std::vector<std::string>{root});
  send_mouse(label, QEvent::MouseButtonRelease, {600, 5}, Qt::NoButton);
  send_mouse(label, QEvent::MouseButtonPress, {150, 5}, Qt::LeftButton);
  send_mouse(label, QEvent::MouseButtonRelease, {150, 5}, Qt::NoButton);
  EXPECT_EQ(handler_.opened(2, 5000), (std::vector<std::string>{root, root}));

  // The button opens only on a completed click.
  send_mouse(report, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  send_mouse(report, QEvent::MouseButtonRelease, {10, 90}, Qt::NoButton);
  send_mouse(report, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  send_mouse(report, QEvent::MouseButtonRelease, {12, 12}, Qt::NoButton);
  EXPECT_EQ(handler_.opened(3, 5000), (std::vector<std::string>{root, root, forum}));
  EXPECT_TRUE(main_window()->isVisible());
}

TEST_F(MainWindowTest, GateJudgesTheBodyNotTheStatus) {
  // A 404 whose body is exactly "1.0" lets the program run: the gate returns, nothing is opened.
  FixtureServer server({http_reply(404, {}, "1.0")});
  check_for_update_at(server.url("/php/update.txt"));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].request_line, "GET /php/update.txt HTTP/1.0");
  EXPECT_TRUE(handler_.opened().empty());
}
