// What the query's measuring programs share: the main window shown offscreen without its version gate, a loopback
// site started from a Python script on a free port, the window's web view, and waiting for it to show a page.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QWebEngineView>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "platform/window_kit.h"
#include "tests/app/query_window_without_gate.h"

// Offscreen, without GPU, unless the caller's environment says otherwise.
inline std::vector<WindowDef> offscreen_query_window() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  std::vector<WindowDef> definitions;
  definitions.push_back(window_without_version_gate());
  return definitions;
}

// The runtime with the main window loaded, for the life of the object.
class QueryWindow {
 public:
  QueryWindow() : runtime_(offscreen_query_window()) { load_start_window(kMainWindowId); }

 private:
  KitRuntime runtime_;
};

// A site script that prints the port it listens on as its first line, running for the life of the object.
class SiteProcess {
 public:
  SiteProcess(const QString& script, QStringList arguments) {
    process_.start("python3", QStringList{script} + arguments);
    if (process_.waitForReadyRead(10000)) port_ = process_.readLine().trimmed().toInt();
  }
  ~SiteProcess() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  SiteProcess(const SiteProcess&) = delete;
  SiteProcess& operator=(const SiteProcess&) = delete;
  std::string host() const { return "localhost:" + std::to_string(port_); }
  bool running() const { return port_ != 0; }

 private:
  QProcess process_;
  int port_ = 0;
};

inline QWebEngineView* window_web_view() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* view = window->findChild<QWebEngineView*>()) return view;
  }
  return nullptr;
}

// Runs the event loop until `view` has loaded a page successfully (or 30 s have passed).
inline bool wait_for_load(QWebEngineView* view) {
  QEventLoop loop;
  bool loaded = false;
  QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
    if (!ok) return;
    loaded = true;
    loop.quit();
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  loop.exec();
  return loaded;
}
