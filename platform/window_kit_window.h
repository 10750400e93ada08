// A window of the kit: a frameless top-level widget built from its definition, holding its controls' places and
// widgets and raising the events that its definition binds.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/window_def.h"

// One control: its definition, its stored place, and its widget once it has one (the window itself is the
// widget of its own control; the skin has none).
struct ControlSlot {
  const ControlDef* def = nullptr;
  QRect stored;
  QPointer<QWidget> widget;
  Text stored_text;  // GBK; the text of a control without a widget
};

class KitWindow : public QWidget {
  Q_OBJECT

 public:
  explicit KitWindow(const WindowDef& def);
  ~KitWindow() override;

  std::int32_t window_id() const { return def_.id; }
  std::int32_t self_id() const { return def_.controls.front().id; }
  ControlSlot* find_control(std::int32_t control_id);
  // Creates every control's widget at its stored place.
  void create_controls();
  // Runs the handler bound to this control's event, if any.
  void raise_event(std::int32_t control_id, int event, std::span<const std::int32_t> args = {});
  // From now on, moves and size changes raise the window's events.
  void finish_loading();
  bool is_closed() const { return closed_; }
  // Outer size; a minimised window reports the desktop's size for an iconic window.
  QSize outer_size() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void report_size();

  const WindowDef& def_;
  std::vector<ControlSlot> controls_;
  bool loaded_ = false;
  bool closed_ = false;
  QSize reported_size_;
  QPoint reported_pos_;
};

// Size a minimised window reports (the classic desktop's iconic window).
inline constexpr QSize kMinimizedOuterSize{160, 28};

// The open window with this id among the application's top-level widgets, or null.
KitWindow* find_kit_window(std::int32_t window_id);
// Whether any kit window other than `except` is open.
bool other_kit_window_open(const QWidget* except);
