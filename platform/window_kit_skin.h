// The window skin (窗口EX1): paints the title bar with its icon and title over a frameless window, holds the three
// caption buttons, and lets the user move the window and, while it is not maximised, resize it by its edges.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <array>

#include "platform/window_kit_caption_button.h"

class KitWindow;
struct ControlSlot;
class QMouseEvent;

class WindowSkin : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTitleHeight = 30;
  static constexpr int kEdge = 5;  // width of the band along each edge that resizes
  WindowSkin(KitWindow& window, const ControlSlot& slot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paint();
  void place_buttons();
  Qt::Edges edges_at(QPoint pos) const;
  bool press(QMouseEvent* event);
  bool drag(QMouseEvent* event);
  void on_pressed(CaptionKind kind);
  void on_activated(CaptionKind kind);

  KitWindow& window_;
  std::int32_t skin_id_;
  std::array<CaptionButton*, 3> buttons_{};
  // Manual move or resize, where the window system offers neither.
  enum class Drag { kNone, kMove, kResize } drag_ = Drag::kNone;
  Qt::Edges drag_edges_;
  QPoint drag_start_;
  QRect drag_geometry_;
};
