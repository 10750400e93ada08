// Where the start window opens: centred on the primary screen, on screen layouts that Qt's offscreen platform
// takes from a configuration file.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/window_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kWin = 9, kSelf = 90;
constexpr std::array<const char*, 1> kFamilies{"WenQuanYi Zen Hei"};
constexpr std::array<ControlDef, 1> kControls{{
    {kSelf, ControlKind::kWindow, 0, 0, 300, 200, {}, FontDef{kFamilies, 12, false}, TextAlign::kLeft},
}};

struct Layout {
  const char* name;
  std::vector<QRect> screens;     // the first one is the primary screen
  std::pair<int, int> expected;  // the window's left and top
};

std::string offscreen_config(const std::vector<QRect>& screens) {
  std::ostringstream json;
  json << R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)";
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const QRect& s = screens[i];
    json << (i ? ", " : "") << R"({"name": "screen)" << i << R"(", "x": )" << s.x() << R"(, "y": )" << s.y()
         << R"(, "width": )" << s.width() << R"(, "height": )" << s.height()
         << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})";
  }
  json << "]}";
  return json.str();
}

// Each layout starts a runtime of its own on the offscreen platform with that layout, then puts the plain
// offscreen platform back.
class WindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/window_place_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fs::remove_all(dir_);
  }

  // The left and top of the start window loaded on `screens`.
  std::pair<int, int> place_on(const std::vector<QRect>& screens) {
    const fs::path config = dir_ / "screens.json";
    std::ofstream(config) << offscreen_config(screens);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    WindowDef def;
    def.id = kWin;
    def.controls = kControls;
    std::vector<WindowDef> defs;
    defs.push_back(std::move(def));
    const KitRuntime runtime(std::move(defs));
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), screens.front()) << "layout not taken";
    load_start_window(kWin);
    return {read_property(kWin, kSelf, kPropLeft), read_property(kWin, kSelf, kPropTop)};
  }

  fs::path dir_;
};

}  // namespace

TEST_F(WindowPlaceTest, StartWindowIsCentredOnThePrimaryScreenFromThatScreensOrigin) {
  const std::vector<Layout> layouts{
      {"one screen at the origin", {{0, 0, 1024, 768}}, {362, 284}},
      {"primary right of another", {{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}}, {2410, 412}},
      {"primary below another, odd size", {{0, 1080, 1367, 769}, {0, 0, 1920, 1080}}, {533, 1364}},
      {"primary above and left of the origin", {{-1280, -200, 1280, 1024}, {0, 0, 1920, 1080}}, {-790, 212}},
      {"primary smaller than the window", {{500, 300, 201, 151}, {0, 0, 800, 600}}, {451, 276}},
  };
  for (const Layout& layout : layouts) {
    EXPECT_EQ(place_on(layout.screens), layout.expected) << layout.name;
  }
}
