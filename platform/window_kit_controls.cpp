/*
 * Builds the widget for each control definition of a window. Edit boxes, buttons, link labels and
 * browser boxes become children of the window, placed at the slot's stored rectangle with the
 * definition's font and GBK text. Buttons and labels raise their events through the window. The
 * window's own entry produces no widget, and the skin is built from the window and slot without
 * being placed here.
 */
#include "platform/window_kit_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <array>

#include "platform/browser_box.h"
#include "platform/gbk_qstring.h"
#include "platform/window_kit_skin.h"
#include "platform/window_kit_window.h"

// Virtual-key state of the left button, as the label's press event hands it on.
static constexpr std::int32_t kLeftButtonKeyState = 0x0001;

namespace {

// The link label: raises its event on the press of the left button, not on the release.
class KitLabel : public QLabel {
 public:
  // The window is the label's parent, so the label goes with it, and window_ stays valid for the
  // label's whole life.
  KitLabel(KitWindow& window, std::int32_t id) : QLabel(&window), window_(window), id_(id) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: #1a4fa0;"));
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Other mouse buttons get the label's default handling.
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    // The point packed as the desktop packs it: x in the low word, y in the high word.
    const std::array<std::int32_t, 2> args{(p.x() & 0xFFFF) | (p.y() << 16), kLeftButtonKeyState};
    // A press at (5, 7) gives 5 | (7 << 16) = 458757 as the first argument, with the left button's
    // key state as the second.
    window_.raise_event(id_, kEventLabelPressed, args);
  }

 private:
  KitWindow& window_;
  std::int32_t id_;
};

}  // namespace

QFont kit_font(const FontDef& def) {
  QFont font;
  QStringList families;
  for (const char* family : def.families) families << QString::fromUtf8(family);
  // With no families listed, the default family remains; the size and weight are still applied.
  if (!families.isEmpty()) font.setFamilies(families);
  font.setPixelSize(def.pixel_size);
  font.setBold(def.bold);
  return font;
}

QWidget* create_control_widget(KitWindow& window, ControlSlot& slot) {
  const ControlDef& def = *slot.def;
  const QString text = qstring_from_gbk(def.text);
  QWidget* widget = nullptr;
  switch (def.kind) {
    case ControlKind::kWindow:
      // The window's own entry describes the window, which already exists.
      return nullptr;
    case ControlKind::kWindowSkin:
      // No widget is returned for the skin, so it is not given a font, geometry or show call here.
      new WindowSkin(window, slot);
      return nullptr;
    case ControlKind::kEditbox: {
      auto* edit = new QLineEdit(text, &window);
      widget = edit;
      break;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(text, &window);
      const std::int32_t id = def.id;
      KitWindow* owner = &window;
      // The window is the connection's context, so the connection ends when the window is
      // destroyed; the id is captured by value.
      QObject::connect(button, &QPushButton::clicked, owner, [owner, id] { owner->raise_event(id, kEventClicked); });
      widget = button;
      break;
    }
    case ControlKind::kLabel: {
      auto* label = new KitLabel(window, def.id);
      label->setText(text);
      label->setAlignment((def.align == TextAlign::kCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
      widget = label;
      break;
    }
    case ControlKind::kBrowserbox:
      widget = new BrowserBox(&window);
      break;
  }
  // Every kind that reaches this point has set widget, because kWindow and kWindowSkin return
  // earlier.
  widget->setFont(kit_font(def.font));
  widget->setGeometry(slot.stored);
  widget->show();
  return widget;
}
