// Answers the message boxes of a test process, so that a box never waits for a user: each box, once shown, is
// written to standard error as "box [<caption>] <text>" (UTF-8, as shown), followed by the test's note, and
// answered with OK (closed when it has no OK button). The test's death-test regex then checks the line.
#pragma once

#include <QTimer>
#include <functional>
#include <string>

// What the test records beside a box, asked for just before the box is answered.
using BoxNote = std::function<std::string()>;

// Watches for boxes while it lives; needs the application object.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(BoxNote note = {});

 private:
  QTimer poll_;
};

// For boxes shown while the application object is still being set up (the start-up failures): every box of the
// process is answered, without a note, from the next application object on.
void answer_boxes_from_start();
