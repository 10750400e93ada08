// The runtime: the application object on the start routine's stack, and the orderly end of the program.
#include "platform/window_kit_runtime.h"

#include <unistd.h>

#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/shell_text.h"
#include "platform/window_kit.h"

static constexpr std::string_view kDefinitionsUnreadable =
    "\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD\xB6\xCE\xB3\xF6\xB4\xED!";  // 载入窗口模板数据段出错!
static constexpr std::string_view kStartWindowFailed =
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败
static constexpr std::string_view kFatalTextNoDisplay =
    "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"  // 运行时出错!
    "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";          // 错误信息：

KitApplication::KitApplication(int& argc, char** argv, std::vector<WindowDef> definitions)
    : QApplication(argc, argv), definitions_(std::move(definitions)) {}

const WindowDef* KitApplication::find_definition(std::int32_t window_id) const {
  for (const WindowDef& def : definitions_) {
    if (def.id == window_id) return &def;
  }
  return nullptr;
}

KitApplication* kit_application() { return qobject_cast<KitApplication*>(QCoreApplication::instance()); }

bool definitions_readable(const std::vector<WindowDef>& definitions) {
  if (definitions.empty()) return false;
  for (const WindowDef& def : definitions) {
    if (def.controls.empty() || def.controls.front().kind != ControlKind::kWindow) return false;
  }
  return true;
}

// While the application object is made: Qt ends the process when no display can be opened; the start-up
// failure then goes to standard error with the fatal exit code.
static void report_no_display(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    const std::string line = qFormatLogMessage(type, context, message).toStdString() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return;
  }
  const std::string text = utf8_from_gbk(Text(kFatalTextNoDisplay) + Text(kStartWindowFailed) + "\r\n");
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  _exit(-1 & 0xFF);
}

static std::string executable_path() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("program");
}

struct KitRuntime::Impl {
  int argc = 1;
  std::string arg0 = executable_path();
  char* argv[2] = {arg0.data(), nullptr};
  std::unique_ptr<KitApplication> app;
};

KitRuntime::KitRuntime(std::vector<WindowDef> definitions) : impl_(std::make_unique<Impl>()) {
  // The web engine's sandbox cannot run as root; only then is it switched off.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  const QtMessageHandler previous = qInstallMessageHandler(report_no_display);
  impl_->app = std::make_unique<KitApplication>(impl_->argc, impl_->argv, std::move(definitions));
  qInstallMessageHandler(previous);
  // Windows end the loop when they are destroyed, not when a box closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // The program's folder is its working folder; one that cannot be entered leaves the folder it started in.
  [[maybe_unused]] const int moved = chdir(QCoreApplication::applicationDirPath().toLocal8Bit().constData());
  if (!definitions_readable(impl_->app->definitions())) fail_start(kDefinitionsUnreadable);
}

// Every window (and the web views in them) goes before the application object.
static void release_windows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows.append(w);
  for (const QPointer<QWidget>& w : windows) delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

KitRuntime::~KitRuntime() { release_windows(); }

const WindowDef* KitRuntime::find_definition(std::int32_t window_id) const {
  return impl_->app->find_definition(window_id);
}

void end_program(int exit_code) {
  if (kit_application() != nullptr) release_windows();
  std::fflush(nullptr);
  std::exit(exit_code);
}
