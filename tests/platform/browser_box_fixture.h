// One runtime and one window with a browser box per test process (the web engine lives once per process), with
// helpers to write a page and load it through the box as the program does.
#pragma once

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <gtest/gtest.h>
#include <string>

#include "platform/window_kit.h"
#include "platform/window_kit_window.h"

inline void write_file(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
}

class BrowserBoxTest : public ::testing::Test {
 public:
  static void end_runtime() {
    delete runtime_;
    runtime_ = nullptr;
  }

 protected:
  static constexpr std::int32_t kWin = 9, kSelf = 90, kBox = 91;

  // The runtime is made by the first suite and ends with the process's tests (see BrowserRuntimeEnd).
  static void SetUpTestSuite() {
    if (runtime_ != nullptr) return;
    static constexpr std::array<ControlDef, 2> kControls{{
        {kSelf, ControlKind::kWindow, 0, 0, 400, 300, {}, {}, TextAlign::kLeft},
        {kBox, ControlKind::kBrowserbox, 0, 0, 400, 300, {}, {}, TextAlign::kLeft},
    }};
    WindowDef def;
    def.id = kWin;
    def.controls = kControls;
    std::vector<WindowDef> defs;
    defs.push_back(std::move(def));
    runtime_ = new KitRuntime(std::move(defs));
    load_start_window(kWin);
  }
  QWebEngineView* view() { return find_kit_window(kWin)->findChild<QWebEngineView*>(); }

  // Writes the address to the box and waits for the page to finish loading.
  bool load(const std::string& address) {
    QSignalSpy finished(view(), &QWebEngineView::loadFinished);
    write_text_property(kWin, kBox, kPropText, address);
    return finished.wait(20000);
  }

  // Runs the event loop until `done` or the time is up, as the program's own loop runs: the engine's timers fire
  // (QTest::qWaitFor only looks for events between short sleeps, which can hold the engine's work back for minutes).
  template <typename Done>
  static bool wait_until(Done done, int timeout_ms) {
    QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QTest::qWait(20);
    }
    return true;
  }

  // The local page the view shows, without the number of the load that the view puts in its address.
  QUrl shown_file() { return view()->url().adjusted(QUrl::RemoveQuery); }

  // The page's text as the view shows it; the box's own view unless another page is named. Empty when the page
  // does not answer within 10 s (its process busy or gone); the engine may answer later, into a result of its own.
  QString shown_text(QWebEnginePage* page = nullptr) {
    const auto shown = std::make_shared<std::optional<QString>>();
    (page != nullptr ? page : view()->page())->toPlainText([shown](const QString& text) { *shown = text; });
    for (int i = 0; i < 1000 && !shown->has_value(); ++i) QTest::qWait(10);
    return shown->value_or(QString());
  }

  QTemporaryDir dir_;
  static inline KitRuntime* runtime_ = nullptr;
};

// Ends the runtime after the last suite: the web engine cannot start twice in one process.
class BrowserRuntimeEnd : public ::testing::Environment {
 public:
  void TearDown() override { BrowserBoxTest::end_runtime(); }
};
