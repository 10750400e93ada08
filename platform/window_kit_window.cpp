/*
 * Builds a window from its definition: one slot for each control definition, with the first slot's
 * widget being the window itself and the other widgets made later by create_controls. The slots
 * hold pointers into the definition, and def_ is a reference, so the definition must outlive the
 * window. After finish_loading, real moves and changes of outer size raise the window's events,
 * each only once per change. Closing deletes the window, and destroying the last open kit window
 * ends the message loop with 0. The free functions find windows among the application's top-level
 * widgets.
 */
#include "platform/window_kit_window.h"

#include <QApplication>
#include <QCloseEvent>

#include "platform/window_kit_controls.h"

// With WA_DeleteOnClose, closing the window destroys it, which in turn runs the exit check in the
// destructor.
KitWindow::KitWindow(const WindowDef& def) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), def_(def) {
  setAttribute(Qt::WA_DeleteOnClose);
  controls_.reserve(def.controls.size());
  for (const ControlDef& c : def.controls) {
    ControlSlot slot;
    slot.def = &c;
    slot.stored = QRect(c.left, c.top, c.width, c.height);
    slot.stored_text = Text(c.text);
    controls_.push_back(slot);
  }
  // The definition's first control is the window, which is what definitions_readable requires, so
  // front() exists and stands for the window.
  controls_.front().widget = this;
}

KitWindow::~KitWindow() {
  // The message loop runs while a window of the kit exists.
  if (!other_kit_window_open(this)) QCoreApplication::exit(0);
}

ControlSlot* KitWindow::find_control(std::int32_t control_id) {
  for (ControlSlot& slot : controls_) {
    if (slot.def->id == control_id) return &slot;
  }
  return nullptr;
}

void KitWindow::create_controls() {
  // The loop starts at 1 because the first slot is the window itself and already has its widget.
  for (std::size_t i = 1; i < controls_.size(); ++i) {
    controls_[i].widget = create_control_widget(*this, controls_[i]);
  }
}

// Only the first binding with a handler runs, so any later duplicate for the same control and
// event is ignored.
void KitWindow::raise_event(std::int32_t control_id, int event, std::span<const std::int32_t> args) {
  for (const EventBinding& binding : def_.events) {
    if (binding.control_id == control_id && binding.event == event && binding.handler) {
      binding.handler(args);
      return;
    }
  }
}

void KitWindow::finish_loading() {
  reported_size_ = outer_size();
  reported_pos_ = pos();
  loaded_ = true;
}

QSize KitWindow::outer_size() const { return isMinimized() ? kMinimizedOuterSize : size(); }

void KitWindow::report_size() {
  // Minimising reports 160 x 28 once; further resizes while minimised change nothing and raise no
  // event.
  if (!loaded_ || outer_size() == reported_size_) return;
  reported_size_ = outer_size();
  raise_event(self_id(), kEventSizeChanged);
}

void KitWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  report_size();
}

void KitWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Showing delivers the place set while hidden again; only a real move counts.
  if (!loaded_ || pos() == reported_pos_) return;
  reported_pos_ = pos();
  raise_event(self_id(), kEventMoved);
}

void KitWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Minimising or restoring changes outer_size() without a resize, so a state change also checks
  // the size.
  if (event->type() == QEvent::WindowStateChange) report_size();
}

void KitWindow::closeEvent(QCloseEvent* event) {
  // Marks the window so other_kit_window_open stops counting it before its deletion.
  closed_ = true;
  event->accept();
}

KitWindow* find_kit_window(std::int32_t window_id) {
  // Without a widget application there are no top-level widgets to search, so this returns null.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* kit = qobject_cast<KitWindow*>(w);
    if (kit != nullptr && kit->window_id() == window_id) return kit;
  }
  return nullptr;
}

bool other_kit_window_open(const QWidget* except) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* kit = qobject_cast<KitWindow*>(w);
    if (kit != nullptr && kit != except && !kit->is_closed()) return true;
  }
  return false;
}
