// Loading a window from its definition, and the message loop.
#include "platform/window_kit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "platform/window_kit_runtime.h"
#include "platform/window_kit_window.h"

static constexpr std::string_view kStartWindowFailed =
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败

static bool gone(const QPointer<KitWindow>& window) { return window.isNull() || window->is_closed(); }

void load_start_window(std::int32_t window_id) {
  KitApplication* app = kit_application();
  const WindowDef* def = app != nullptr ? app->find_definition(window_id) : nullptr;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (def == nullptr || screen == nullptr) fail_start(kStartWindowFailed);

  const ControlDef& self = def->controls.front();
  const QRect desk = screen->geometry();
  QPointer<KitWindow> window = new KitWindow(*def);
  // Centred on the primary screen from that screen's own origin: on a Linux desktop it need not start at (0, 0).
  window->setGeometry(desk.x() + (desk.width() - self.width) / 2, desk.y() + (desk.height() - self.height) / 2,
                      self.width, self.height);
  window->create_controls();

  window->raise_event(self.id, kEventCreated);
  if (gone(window)) return;
  window->raise_event(self.id, kEventMoved);
  if (gone(window)) return;
  window->raise_event(self.id, kEventSizeChanged);
  if (gone(window)) return;
  window->finish_loading();
  window->show();
}

void run_message_loop() {
  // Windows closed before the loop are released now; with none left there is nothing to wait for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!other_kit_window_open(nullptr)) return;
  QCoreApplication::exec();
}
