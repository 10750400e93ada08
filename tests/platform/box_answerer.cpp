/*
 * Polls every 10 ms for a visible modal message box, writes its caption, text and the test's note
 * to standard error, then clicks OK or rejects it. BoxAnswerer owns its timer, so polling stops
 * when it goes; the pre-routine instead parents a timer to the application object.
 */
#include "tests/platform/box_answerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

static void answer_shown_box(const BoxNote& note) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  std::string line = "box [" + box->windowTitle().toStdString() + "] " + box->text().toStdString();
  if (note) line += note();
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // A box with no OK button is rejected, which closes it without an answer.
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    box->reject();
  }
}

BoxAnswerer::BoxAnswerer(BoxNote note) {
  QObject::connect(&poll_, &QTimer::timeout, [note = std::move(note)] { answer_shown_box(note); });
  poll_.start(10);
}

// Runs inside the application object's constructor, once its event loop machinery exists; the timer goes with it.
static void answer_from_application_start() {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [] { answer_shown_box({}); });
  poll->start(10);
}

void answer_boxes_from_start() { qAddPreRoutine(answer_from_application_start); }
