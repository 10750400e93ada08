// Reading and writing controls by window id, control id and property index.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/browser_box.h"
#include "platform/gbk_qstring.h"
#include "platform/window_kit.h"
#include "platform/window_kit_window.h"

// Left and top are kept within plus or minus this limit, while width and height are kept between
// zero and the limit.
static constexpr std::int32_t kPlaceLimit = 32627;

// For example, a width of -5 becomes 0 and a left of -40000 becomes -32627.
static std::int32_t clamp_for(int index, std::int32_t value) {
  const bool is_size = index == kPropWidth || index == kPropHeight;
  return std::clamp(value, is_size ? 0 : -kPlaceLimit, kPlaceLimit);
}

// The control's place as the program sees it: the window's outer rectangle, a child's rectangle in the window's
// client area, or the stored place of a control without a widget.
static QRect place_of(KitWindow& window, const ControlSlot& slot) {
  // The window's own control takes its position from pos() and its size from outer_size(), so
  // while minimised it reads the fixed iconic size.
  if (slot.widget == &window) return QRect(window.pos(), window.outer_size());
  if (slot.widget) return slot.widget->geometry();
  return slot.stored;
}

// An unknown window or control, or an index outside the four place properties, reads as 0.
std::int32_t read_property(std::int32_t window_id, std::int32_t control_id, int index) {
  KitWindow* window = find_kit_window(window_id);
  ControlSlot* slot = window != nullptr ? window->find_control(control_id) : nullptr;
  if (slot == nullptr) return 0;
  const QRect r = place_of(*window, *slot);
  switch (index) {
    case kPropLeft: return r.x();
    case kPropTop: return r.y();
    case kPropWidth: return r.width();
    case kPropHeight: return r.height();
    default: return 0;
  }
}

void write_property(std::int32_t window_id, std::int32_t control_id, int index, std::int32_t value) {
  KitWindow* window = find_kit_window(window_id);
  ControlSlot* slot = window != nullptr ? window->find_control(control_id) : nullptr;
  // Any other index is ignored before any value is clamped or stored.
  if (slot == nullptr || index < kPropLeft || index > kPropHeight) return;
  const std::int32_t v = clamp_for(index, value);
  // The other three values are taken from the current place, so only the written one changes:
  // writing width 200 to (10, 20, 50, 30) gives (10, 20, 200, 30).
  QRect r = place_of(*window, *slot);
  switch (index) {
    case kPropLeft: r.moveLeft(v); break;
    case kPropTop: r.moveTop(v); break;
    case kPropWidth: r.setWidth(v); break;
    case kPropHeight: r.setHeight(v); break;
  }
  // The place is stored for every control, so a control without a widget reads back what was
  // written.
  slot->stored = r;
  if (slot->widget == window) {
    // The other dimension comes from the window's own size, not the one it reports while minimised.
    if (index <= kPropTop) {
      window->move(r.topLeft());
    } else if (index == kPropWidth) {
      window->resize(v, window->height());
    } else {
      window->resize(window->width(), v);
    }
  } else if (slot->widget) {
    // A child widget takes the whole new rectangle, which is relative to the window's client area.
    slot->widget->setGeometry(r);
  }
}

// Only kPropText is served: the window and the skin give the window title, the edit box, button
// and label give their text, the browser box gives its address, and any other control gives its
// stored text.
Text read_text_property(std::int32_t window_id, std::int32_t control_id, int index) {
  KitWindow* window = find_kit_window(window_id);
  ControlSlot* slot = window != nullptr ? window->find_control(control_id) : nullptr;
  if (slot == nullptr || index != kPropText) return {};
  QWidget* w = slot->widget;
  if (w == window) return gbk_from_qstring(window->windowTitle());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return gbk_from_qstring(edit->text());
  if (auto* button = qobject_cast<QPushButton*>(w)) return gbk_from_qstring(button->text());
  if (auto* label = qobject_cast<QLabel*>(w)) return gbk_from_qstring(label->text());
  if (auto* box = qobject_cast<BrowserBox*>(w)) return box->address();
  // The skin has no widget, so it is recognised by its definition and shares the window's title.
  if (slot->def->kind == ControlKind::kWindowSkin) return gbk_from_qstring(window->windowTitle());
  return slot->stored_text;
}

void write_text_property(std::int32_t window_id, std::int32_t control_id, int index, std::string_view text) {
  KitWindow* window = find_kit_window(window_id);
  ControlSlot* slot = window != nullptr ? window->find_control(control_id) : nullptr;
  if (slot == nullptr || index != kPropText) return;
  // A text ends at its first zero byte.
  text = text.substr(0, text.find('\0'));
  // The GBK text is stored for every control, so a control without a widget still reads back the
  // last text written.
  slot->stored_text = Text(text);
  const QString s = qstring_from_gbk(text);
  QWidget* w = slot->widget;
  // Setting the skin's text sets the window title; the update() call repaints the window so the
  // title the skin draws changes too.
  if (w == window || slot->def->kind == ControlKind::kWindowSkin) {
    window->setWindowTitle(s);
    window->update();
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(s);
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    button->setText(s);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(s);
  } else if (auto* box = qobject_cast<BrowserBox*>(w)) {
    box->set_address(text);
  }
}
