// One caption button of the window skin, drawn from three 30 x 30 looks: normal, under the pointer, pressed.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

enum class CaptionKind { kMinimise = 1, kMaximise = 2, kClose = 3 };

class CaptionButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 30;
  CaptionButton(CaptionKind kind, QWidget* parent);
  CaptionKind kind() const { return kind_; }

 signals:
  // The left button went down on this button.
  void pressed(CaptionKind kind);
  // The left button was released over this button after going down on it.
  void activated(CaptionKind kind);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum Look { kNormal = 0, kHover = 1, kPressed = 2 };
  void set_look(Look look);

  CaptionKind kind_;
  std::array<QPixmap, 3> looks_;
  Look look_ = kNormal;
  bool held_ = false;
};
