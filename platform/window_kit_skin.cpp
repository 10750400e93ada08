/*
 * Draws a title bar and frame over a frameless KitWindow and turns mouse input on it into moving,
 * resizing and caption-button actions. The skin is a child QObject and an event filter of the
 * window, so it takes over the window's paint events, re-places its three caption buttons on each
 * resize, and gets presses, moves and releases before the window does. A left press in the edge
 * band starts a resize and one in the title band starts a move; each first asks the window system
 * to do the job and, only if that is refused, records the drag in drag_ and follows it by hand
 * until the button is released. Pressing a caption button raises a program event on the skin's id,
 * and activating it minimises, maximises or restores, or closes the window.
 */
#include "platform/window_kit_skin.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <array>

#include "platform/gbk_qstring.h"
#include "platform/window_kit_controls.h"
#include "platform/window_kit_window.h"

// The window is the parent, so the skin is deleted with it; skin_id_ is the id used for caption
// events. Mouse tracking lets moves without a button update the resize cursor, and the zero
// minimum size allows resizing down to nothing.
WindowSkin::WindowSkin(KitWindow& window, const ControlSlot& slot)
    : QObject(&window), window_(window), skin_id_(slot.def->id) {
  window_.setFont(kit_font(slot.def->font));
  if (!slot.def->text.empty()) window_.setWindowTitle(qstring_from_gbk(slot.def->text));
  window_.setMouseTracking(true);
  window_.setMinimumSize(0, 0);
  int i = 0;
  // The buttons are made in the order minimise, maximise, close, which is the left-to-right order
  // place_buttons relies on.
  for (CaptionKind kind : {CaptionKind::kMinimise, CaptionKind::kMaximise, CaptionKind::kClose}) {
    auto* button = new CaptionButton(kind, &window_);
    connect(button, &CaptionButton::pressed, this, &WindowSkin::on_pressed);
    connect(button, &CaptionButton::activated, this, &WindowSkin::on_activated);
    buttons_[static_cast<std::size_t>(i++)] = button;
  }
  place_buttons();
  window_.installEventFilter(this);
}

// Buttons are laid out from the right edge leftwards, each kSide wide, along the top: close sits
// at width minus kSide, maximise at width minus 2 kSide, and minimise at width minus 3 kSide.
// raise() keeps them above the controls.
void WindowSkin::place_buttons() {
  int x = window_.width();
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    x -= CaptionButton::kSide;
    (*it)->move(x, 0);
    (*it)->raise();
  }
}

// The whole client area is filled, then a gradient band kTitleHeight high is drawn at the top,
// then a one-pixel frame inside the window's rectangle.
void WindowSkin::paint() {
  QPainter p(&window_);
  const int w = window_.width();
  p.fillRect(window_.rect(), QColor(0xf3, 0xf6, 0xfb));
  QLinearGradient band(0, 0, 0, kTitleHeight);
  band.setColorAt(0, QColor(0x3a, 0x6e, 0xbf));
  band.setColorAt(1, QColor(0x2b, 0x58, 0xa3));
  p.fillRect(QRect(0, 0, w, kTitleHeight), band);
  p.setPen(QColor(0x2b, 0x58, 0xa3));
  p.drawRect(window_.rect().adjusted(0, 0, -1, -1));

  // The 16 x 16 icon: a magnifying glass.
  const QRect icon(7, (kTitleHeight - 16) / 2, 16, 16);
  // The icon is centred vertically in the band: with a 30 pixel title its top is (30 - 16) / 2 =
  // 7.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2));
  p.drawEllipse(QRectF(icon.left() + 1.5, icon.top() + 1.5, 9, 9));
  p.drawLine(QPointF(icon.left() + 10, icon.top() + 10), QPointF(icon.right() - 1, icon.bottom() - 1));

  p.setPen(Qt::white);
  p.setFont(window_.font());
  // The title runs from 7 pixels past the icon, at 22 + 7 = 29, to 4 pixels short of the three
  // buttons. std::max keeps the width from going negative on narrow windows.
  const int text_left = icon.right() + 7;
  const int text_right = w - 3 * CaptionButton::kSide - 4;
  p.drawText(QRect(text_left, 0, std::max(0, text_right - text_left), kTitleHeight), Qt::AlignVCenter | Qt::AlignLeft,
             window_.windowTitle());
}

// A maximised or minimised window has no edges, so it neither resizes nor shows a resize cursor.
// Near a corner, two edges combine: the point (2, 2) gives left and top.
Qt::Edges WindowSkin::edges_at(QPoint pos) const {
  Qt::Edges edges;
  if (window_.isMaximized() || window_.isMinimized()) return edges;
  if (pos.x() < kEdge) edges |= Qt::LeftEdge;
  if (pos.x() >= window_.width() - kEdge) edges |= Qt::RightEdge;
  if (pos.y() < kEdge) edges |= Qt::TopEdge;
  if (pos.y() >= window_.height() - kEdge) edges |= Qt::BottomEdge;
  return edges;
}

// Two edges give a diagonal cursor, and the falling diagonal is used for top-left and
// bottom-right.
static Qt::CursorShape cursor_for(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  if (vertical) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

// Only the left button acts. Edges are tested before the title band, so a top corner inside the
// band resizes rather than moves. When the window system accepts the request it drives the drag
// itself and no state is kept here; either way the press is consumed.
bool WindowSkin::press(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const QPoint pos = event->position().toPoint();
  const Qt::Edges edges = edges_at(pos);
  QWindow* handle = window_.windowHandle();
  if (edges) {
    if (handle == nullptr || !handle->startSystemResize(edges)) {
      drag_ = Drag::kResize;
      drag_edges_ = edges;
      drag_start_ = event->globalPosition().toPoint();
      drag_geometry_ = window_.geometry();
    }
    return true;
  }
  if (pos.y() < kTitleHeight) {
    if (handle == nullptr || !handle->startSystemMove()) {
      drag_ = Drag::kMove;
      drag_start_ = event->globalPosition().toPoint();
      drag_geometry_ = window_.geometry();
    }
    return true;
  }
  return false;
}

// With no manual drag under way, a move only updates the cursor, and the event goes on to the
// window.
bool WindowSkin::drag(QMouseEvent* event) {
  if (drag_ == Drag::kNone) {
    window_.setCursor(cursor_for(edges_at(event->position().toPoint())));
    return false;
  }
  const QPoint delta = event->globalPosition().toPoint() - drag_start_;
  if (drag_ == Drag::kMove) {
    // Each move is measured from the press point and applied to the geometry saved at the press,
    // so errors do not add up.
    if (!window_.isMaximized()) window_.move(drag_geometry_.topLeft() + delta);
    return true;
  }
  // No minimum size: an edge may be dragged across the opposite one only down to nothing.
  QRect g = drag_geometry_;
  // Each edge stops one pixel past the opposite one, leaving a zero size: with left 100 and right
  // 299, a delta of +250 sets left to min(350, 300) = 300, giving a width of 0.
  if (drag_edges_ & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() + 1));
  if (drag_edges_ & Qt::RightEdge) g.setRight(std::max(g.right() + delta.x(), g.left() - 1));
  if (drag_edges_ & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1));
  if (drag_edges_ & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + delta.y(), g.top() - 1));
  window_.setGeometry(g);
  return true;
}

// Paint is consumed, so the skin's drawing replaces the window's own painting. Resize is passed
// on, so the window still reports its size change.
bool WindowSkin::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Paint:
      paint();
      return true;
    case QEvent::Resize:
      place_buttons();
      return false;
    case QEvent::MouseButtonPress:
      return press(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return drag(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      if (drag_ == Drag::kNone) return false;
      // A release is consumed only when it ends a manual drag.
      drag_ = Drag::kNone;
      return true;
    default:
      return false;
  }
}

// The caption kind's numeric value is the event's only argument.
void WindowSkin::on_pressed(CaptionKind kind) {
  const std::array<std::int32_t, 1> number{static_cast<std::int32_t>(kind)};
  window_.raise_event(skin_id_, kEventCaptionPressed, number);
}

void WindowSkin::on_activated(CaptionKind kind) {
  switch (kind) {
    case CaptionKind::kMinimise:
      window_.showMinimized();
      break;
    case CaptionKind::kMaximise:
      if (window_.isMaximized()) {
        window_.showNormal();
      } else {
        window_.showMaximized();
      }
      break;
    case CaptionKind::kClose:
      // The window is deleted on close, so this destroys it.
      window_.close();
      break;
  }
}
