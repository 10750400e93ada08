/*
 * Draws each caption button's three looks once at construction and paints whichever is current.
 * The mouse handlers move between looks. pressed is emitted on left-button down; activated is
 * emitted only when the release falls inside the button after a press on it.
 */
#include "platform/window_kit_caption_button.h"

#include <QMouseEvent>
#include <QPainter>

// One look: background by state, then the button's glyph.
static QPixmap draw_look(CaptionKind kind, int look) {
  // Each table is indexed by look (0 normal, 1 hover, 2 pressed). The normal entry is transparent,
  // so a resting button shows only its white glyph. The close button has a table of its own.
  static constexpr QRgb kBackground[3] = {qRgba(0, 0, 0, 0), qRgb(0x4a, 0x7c, 0xc8), qRgb(0x23, 0x4f, 0x96)};
  static constexpr QRgb kCloseBackground[3] = {qRgba(0, 0, 0, 0), qRgb(0xe0, 0x43, 0x43), qRgb(0xa8, 0x1e, 0x1e)};
  QPixmap pixmap(CaptionButton::kSide, CaptionButton::kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb background = kind == CaptionKind::kClose ? kCloseBackground[look] : kBackground[look];
  p.fillRect(pixmap.rect(), QColor::fromRgba(background));
  p.setPen(QPen(Qt::white, 1.5));
  switch (kind) {
    case CaptionKind::kMinimise:
      p.drawLine(QPointF(10, 19.5), QPointF(20, 19.5));
      break;
    case CaptionKind::kMaximise:
      p.drawRect(QRectF(10.5, 10.5, 9, 9));
      break;
    case CaptionKind::kClose:
      p.drawLine(QPointF(10, 10), QPointF(20, 20));
      p.drawLine(QPointF(20, 10), QPointF(10, 20));
      break;
  }
  return pixmap;
}

CaptionButton::CaptionButton(CaptionKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  // looks_ is indexed by the same numbers as Look, so paintEvent can use look_ directly.
  for (int look = 0; look < 3; ++look) looks_[static_cast<std::size_t>(look)] = draw_look(kind, look);
  setFixedSize(kSide, kSide);
}

void CaptionButton::set_look(Look look) {
  // The repaint is requested only when the look actually changes.
  if (look_ == look) return;
  look_ = look;
  update();
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, looks_[look_]);
}

// Coming back over the button while the left button is still held shows the pressed look again.
void CaptionButton::enterEvent(QEnterEvent*) { set_look(held_ ? kPressed : kHover); }

void CaptionButton::leaveEvent(QEvent*) { set_look(kNormal); }

void CaptionButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  held_ = true;
  set_look(kPressed);
  emit pressed(kind_);
}

void CaptionButton::mouseReleaseEvent(QMouseEvent* event) {
  // A release without an earlier press on this button is ignored.
  if (event->button() != Qt::LeftButton || !held_) return;
  held_ = false;
  // Pressing, dragging out and releasing outside gives the normal look and no activated signal.
  const bool over = rect().contains(event->position().toPoint());
  set_look(over ? kHover : kNormal);
  if (over) emit activated(kind_);
}
