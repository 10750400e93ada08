/*
 * Drives the window kit through its public calls and through synthetic Qt mouse events. It covers
 * loading the start window, clamped property reads and writes, GBK text properties, caption
 * buttons, dragging and resizing by the skin, message boxes and the fatal start-up paths. Each
 * KitTest builds one window definition from kControls, binds a recording handler to six control
 * and event pairs in start(), and creates its own KitRuntime. Handlers save the window's
 * visibility and outer size at the moment they run, so tests check both the order of events and
 * the state each one saw.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/window_kit.h"
#include "platform/window_kit_caption_button.h"
#include "platform/window_kit_window.h"
#include "tests/platform/box_answerer.h"

namespace {

constexpr std::int32_t kWin = 7, kSelf = 70, kSkin = 71, kEdit = 72, kButton = 73, kLabel = 74;
constexpr std::array<const char*, 1> kFamilies{"WenQuanYi Zen Hei"};
constexpr FontDef kFont{kFamilies, 12, false};
// The label starts at x = -20, so part of it lies off the window's left edge. A window point at x
// = 10 is label-local x = 30.
constexpr std::array<ControlDef, 5> kControls{{
    {kSelf, ControlKind::kWindow, 0, 0, 300, 200, {}, kFont, TextAlign::kLeft},
    {kSkin, ControlKind::kWindowSkin, 0, 0, 48, 48, "Title", kFont, TextAlign::kLeft},
    {kEdit, ControlKind::kEditbox, 10, 40, 100, 24, {}, kFont, TextAlign::kLeft},
    {kButton, ControlKind::kButton, 120, 40, 60, 24, "Go", kFont, TextAlign::kLeft},
    {kLabel, ControlKind::kLabel, -20, 170, 200, 16, "link", kFont, TextAlign::kCentre},
}};

// One raised event as its handler saw it.
struct Raised {
  std::int32_t control;
  int event;
  std::vector<std::int32_t> args;
  // False for every event raised during loading, which shows those events come before the window
  // is shown.
  bool window_visible;
  std::int32_t width;  // the window's outer size when the handler ran
  std::int32_t height;
  bool operator==(const Raised&) const = default;
};

// Tests compare this with nullptr to see whether the window still exists after a close.
KitWindow* window() { return find_kit_window(kWin); }

// The global point comes from the target's own mapping, so code that reads either position sees
// the same spot. sendEvent delivers the event synchronously, so every handler has run when this
// returns.
void send_mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// The release point may differ from the press point, so tests can release outside a control.
void click(QWidget* target, QPoint press_at, QPoint release_at) {
  send_mouse(target, QEvent::MouseButtonPress, press_at, Qt::LeftButton, Qt::LeftButton);
  send_mouse(target, QEvent::MouseButtonRelease, release_at, Qt::LeftButton, Qt::NoButton);
}

// A runtime of its own per test, with handlers that record every event.
class KitTest : public ::testing::Test {
 protected:
  // The runtime is destroyed after each test, so the next start() begins with no windows from an
  // earlier test.
  void TearDown() override { runtime_.reset(); }

  void start() {
    WindowDef def;
    def.id = kWin;
    def.controls = kControls;
    const std::array<std::pair<std::int32_t, int>, 6> bound{
        {{kSelf, kEventCreated}, {kSelf, kEventMoved}, {kSelf, kEventSizeChanged}, {kSkin, kEventCaptionPressed},
         {kButton, kEventClicked}, {kLabel, kEventLabelPressed}}};
    for (auto [control, event] : bound) {
      // The lambda copies control and event, so one body serves all six bindings. Sizes are read
      // through read_property while the event is being raised. Only the window's created event
      // calls on_created_, which lets a test act inside that handler.
      def.events.push_back({control, event, [this, control, event](std::span<const std::int32_t> args) {
                              KitWindow* w = window();
                              raised_.push_back({control, event, {args.begin(), args.end()}, w && w->isVisible(),
                                                 read_property(kWin, kSelf, kPropWidth),
                                                 read_property(kWin, kSelf, kPropHeight)});
                              if (control == kSelf && event == kEventCreated && on_created_) on_created_();
                            }});
    }
    std::vector<WindowDef> defs;
    defs.push_back(std::move(def));
    runtime_ = std::make_unique<KitRuntime>(std::move(defs));
  }

  // Keeps the recorded order, so index 0 is the first matching event.
  std::vector<Raised> raised_of(std::int32_t control, int event) const {
    std::vector<Raised> out;
    std::copy_if(raised_.begin(), raised_.end(), std::back_inserter(out),
                 [&](const Raised& r) { return r.control == control && r.event == event; });
    return out;
  }

  std::vector<Raised> raised_;
  std::function<void()> on_created_;
  std::unique_ptr<KitRuntime> runtime_;
};

}  // namespace

TEST_F(KitTest, LoadingRaisesCreatedMovedSizeChangedThenShowsCentred) {
  std::int32_t edit_width_when_created = -1;
  // Reads the edit's width from inside the created handler. The expected 100 shows the controls
  // exist before that event is raised.
  on_created_ = [&] { edit_width_when_created = read_property(kWin, kEdit, kPropWidth); };
  start();
  load_start_window(kWin);
  ASSERT_NE(window(), nullptr);
  const std::vector<Raised> expected{{kSelf, kEventCreated, {}, false, 300, 200},
                                     {kSelf, kEventMoved, {}, false, 300, 200},
                                     {kSelf, kEventSizeChanged, {}, false, 300, 200}};
  EXPECT_EQ(raised_, expected);
  EXPECT_EQ(edit_width_when_created, 100);  // the controls exist before the created event
  EXPECT_TRUE(window()->isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The window is centred on the screen. For a 1024 by 768 screen, this gives a left of
  // (1024-300)/2 = 362 and a top of (768-200)/2 = 284.
  EXPECT_EQ(read_property(kWin, kSelf, kPropLeft), (screen.width() - 300) / 2);
  EXPECT_EQ(read_property(kWin, kSelf, kPropTop), (screen.height() - 200) / 2);
  EXPECT_TRUE(window()->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(KitTest, HandlerThatClosesTheWindowStopsLoadingAndTheLoopReturnsAtOnce) {
  // Closing inside the created handler must stop loading after that one event. run_message_loop
  // then returns because no window is left.
  on_created_ = [] { window()->close(); };
  start();
  load_start_window(kWin);
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_EQ(raised_[0].event, kEventCreated);
  run_message_loop();
  EXPECT_EQ(window(), nullptr);
}

TEST_F(KitTest, MessageLoopEndsWhenTheLastWindowIsDestroyed) {
  start();
  run_message_loop();  // no window: returns at once
  load_start_window(kWin);
  // A zero-delay timer queues the close so it runs inside the loop that follows, and closing the
  // last window ends that loop.
  QTimer::singleShot(0, [] { window()->close(); });
  run_message_loop();
  EXPECT_EQ(window(), nullptr);
}

TEST_F(KitTest, WritesAreClampedAndWidgetlessControlsKeepStoredValues) {
  start();
  load_start_window(kWin);
  // The skin has no widget: it reads its stored place.
  EXPECT_EQ(read_property(kWin, kSkin, kPropWidth), 48);
  EXPECT_EQ(read_property(kWin, kSkin, kPropHeight), 48);
  struct Case {
    std::int32_t control;
    int index;
    std::int32_t written;
    std::int32_t read;
  };
  // Left and top are clamped to the range -32627 to 32627, and width and height to 0 to 32627. For
  // example, 40000 reads back as 32627, -40000 as -32627, and a width of -1 as 0. The skin has no
  // widget, yet its stored values are clamped the same way.
  const Case cases[] = {
      {kEdit, kPropLeft, 40000, 32627},   {kEdit, kPropLeft, -40000, -32627}, {kEdit, kPropLeft, -32627, -32627},
      {kEdit, kPropTop, -5, -5},          {kEdit, kPropWidth, -1, 0},         {kEdit, kPropWidth, 32628, 32627},
      {kEdit, kPropHeight, 0, 0},         {kButton, kPropLeft, -60, -60},     {kLabel, kPropTop, 32627, 32627},
      {kSkin, kPropLeft, -40000, -32627}, {kSkin, kPropWidth, 99, 99},        {kSkin, kPropHeight, -7, 0},
  };
  for (const Case& c : cases) {
    write_property(kWin, c.control, c.index, c.written);
    EXPECT_EQ(read_property(kWin, c.control, c.index), c.read) << c.control << " " << c.index << " " << c.written;
  }
  // A move keeps the size, a resize keeps the place; the widget follows.
  write_property(kWin, kButton, kPropLeft, 130);
  write_property(kWin, kButton, kPropHeight, 30);
  EXPECT_EQ(window()->findChild<QPushButton*>()->geometry(), QRect(130, 40, 60, 30));
  // Unknown window, control or index: 0, and writes change nothing.
  write_property(kWin, 999, kPropLeft, 5);
  write_property(12345, kEdit, kPropLeft, 5);
  EXPECT_EQ(read_property(kWin, 999, kPropLeft), 0);
  EXPECT_EQ(read_property(12345, kButton, kPropLeft), 0);
  EXPECT_EQ(read_property(kWin, kButton, 5), 0);
  EXPECT_EQ(read_property(kWin, kButton, kPropLeft), 130);
}

TEST_F(KitTest, TextPropertiesAreGbk) {
  start();
  load_start_window(kWin);
  write_text_property(kWin, kEdit, kPropText, "\xD6\xD0\xCE\xC4");  // 中文
  EXPECT_EQ(window()->findChild<QLineEdit*>()->text(), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
  EXPECT_EQ(read_text_property(kWin, kEdit, kPropText), "\xD6\xD0\xCE\xC4");
  // A character GBK lacks comes back as "?".
  window()->findChild<QLineEdit*>()->setText(QString::fromUtf8("a\xE2\x82\xA9"));  // a₩
  EXPECT_EQ(read_text_property(kWin, kEdit, kPropText), "a?");
  EXPECT_EQ(read_text_property(kWin, kButton, kPropText), "Go");
  EXPECT_EQ(read_text_property(kWin, kLabel, kPropText), "link");
  EXPECT_EQ(read_text_property(kWin, kSkin, kPropText), "Title");
  // The view holds eight bytes with a zero byte inside. Only the text before the zero byte reaches
  // the window title.
  write_text_property(kWin, kSkin, kPropText, std::string_view("New\0tail", 8));
  EXPECT_EQ(window()->windowTitle(), "New");
  EXPECT_EQ(read_text_property(kWin, 999, kPropText), "");
  // A text read with a numeric property index gives an empty string.
  EXPECT_EQ(read_text_property(kWin, kEdit, kPropLeft), "");
}

TEST_F(KitTest, EverySizeChangeRaisesTheEventWithTheNewOuterSize) {
  start();
  load_start_window(kWin);
  // Events from loading are cleared, so sizes[0] belongs to the first step below.
  raised_.clear();
  // Each step lets the window system's answer arrive before the next.
  for (const std::function<void()>& step : std::initializer_list<std::function<void()>>{
           [] { write_property(kWin, kSelf, kPropWidth, 350); }, [] { write_property(kWin, kSelf, kPropHeight, -20); },
           [] { write_property(kWin, kSelf, kPropHeight, 150); },
           [] { window()->showMinimized(); }, [] { window()->showNormal(); }, [] { window()->showMaximized(); }}) {
    step();
    QCoreApplication::processEvents();
  }
  const auto sizes = raised_of(kSelf, kEventSizeChanged);
  ASSERT_GE(sizes.size(), 6u);
  EXPECT_EQ(std::make_pair(sizes[0].width, sizes[0].height), std::make_pair(350, 200));
  // A written height of -20 reaches the handler as 0, and the width stays 350.
  EXPECT_EQ(std::make_pair(sizes[1].width, sizes[1].height), std::make_pair(350, 0));  // clamped
  EXPECT_EQ(std::make_pair(sizes[2].width, sizes[2].height), std::make_pair(350, 150));
  EXPECT_EQ(std::make_pair(sizes[3].width, sizes[3].height), std::make_pair(160, 28));  // minimised
  EXPECT_EQ(std::make_pair(sizes[4].width, sizes[4].height), std::make_pair(350, 150));  // restored
  EXPECT_GT(sizes.back().width, 350);                                                    // maximised
  raised_.clear();
  // Restoring from maximised raises exactly one size event. The 5-pixel move after it must raise a
  // moved event but no further size event.
  window()->showNormal();
  QCoreApplication::processEvents();
  window()->move(window()->pos() + QPoint(5, 5));
  QCoreApplication::processEvents();
  EXPECT_EQ(raised_of(kSelf, kEventSizeChanged).size(), 1u);
  EXPECT_GE(raised_of(kSelf, kEventMoved).size(), 1u);
}

TEST_F(KitTest, CaptionButtonRaisesItsNumberOnPressAndActsOnlyWhenReleasedOverIt) {
  start();
  load_start_window(kWin);
  auto buttons = window()->findChildren<CaptionButton*>();
  ASSERT_EQ(buttons.size(), 3);
  // After sorting by kind, the expectations treat index 0 as minimise, 1 as maximise and 2 as
  // close. The close button at x = 270 sits at 300 - 30, the right end of the window.
  std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->kind() < b->kind(); });
  EXPECT_EQ(buttons[2]->geometry(), QRect(270, 0, 30, 30));  // close, at the right end of the title bar

  send_mouse(buttons[0], QEvent::MouseButtonPress, {15, 15}, Qt::LeftButton, Qt::LeftButton);
  // The press alone raises the caption event with the button's number, while the window is not yet
  // minimised.
  EXPECT_EQ(raised_of(kSkin, kEventCaptionPressed).back().args, std::vector<std::int32_t>{1});
  EXPECT_FALSE(window()->isMinimized());
  // A release at x = -40 falls outside the 30x30 button, so the press is dropped without
  // minimising.
  send_mouse(buttons[0], QEvent::MouseButtonRelease, {-40, 15}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(window()->isMinimized());
  click(buttons[0], {15, 15}, {15, 15});
  EXPECT_TRUE(window()->isMinimized());
  window()->showNormal();

  click(buttons[1], {15, 15}, {15, 15});
  EXPECT_EQ(raised_of(kSkin, kEventCaptionPressed).back().args, std::vector<std::int32_t>{2});
  EXPECT_TRUE(window()->isMaximized());
  // A second click on the maximise button restores the window.
  click(buttons[1], {15, 15}, {15, 15});
  EXPECT_FALSE(window()->isMaximized());

  // A release at y = 45 lies below the 30-pixel-high button, so the window stays open.
  click(buttons[2], {15, 15}, {15, 45});
  EXPECT_FALSE(window()->is_closed());
  click(buttons[2], {15, 15}, {15, 15});
  EXPECT_EQ(raised_of(kSkin, kEventCaptionPressed).back().args, std::vector<std::int32_t>{3});
  EXPECT_TRUE(window()->is_closed());
}

TEST_F(KitTest, ButtonClickAndLabelPressRaiseTheirEvents) {
  start();
  load_start_window(kWin);
  auto* button = window()->findChild<QPushButton*>();
  // Window point (10, 175) lies on the label, which starts at (-20, 170).
  QWidget* label = QApplication::widgetAt(window()->mapToGlobal(QPoint(10, 175)));
  ASSERT_NE(label, nullptr);

  // A release at x = 200 lies outside the 60-pixel-wide button, so no click event is raised.
  click(button, {5, 5}, {200, 5});  // released off the button
  EXPECT_TRUE(raised_of(kButton, kEventClicked).empty());
  click(button, {5, 5}, {6, 6});
  EXPECT_EQ(raised_of(kButton, kEventClicked).size(), 1u);

  // The label acts on the press; the release adds nothing.
  send_mouse(label, QEvent::MouseButtonPress, {30, 3}, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(raised_of(kLabel, kEventLabelPressed).size(), 1u);
  // The first argument packs the point as x | (y << 16). For (30, 3) that is 30 + 196608 = 196638.
  // The second argument is 1.
  EXPECT_EQ(raised_of(kLabel, kEventLabelPressed)[0].args, (std::vector<std::int32_t>{30 | (3 << 16), 1}));
  send_mouse(label, QEvent::MouseButtonRelease, {300, 3}, Qt::LeftButton, Qt::NoButton);
  // After the left release, a right-button press adds no further event.
  send_mouse(label, QEvent::MouseButtonPress, {30, 3}, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(raised_of(kLabel, kEventLabelPressed).size(), 1u);
}

TEST_F(KitTest, SkinMovesByTheTitleBarAndResizesByTheEdges) {
  start();
  load_start_window(kWin);
  KitWindow* w = window();
  const QPoint start_pos = w->pos();
  // A press on the title strip followed by a move of (30, 20) moves the window by the same amount.
  send_mouse(w, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseMove, {130, 30}, Qt::NoButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, {130, 30}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(w->pos(), start_pos + QPoint(30, 20));

  raised_.clear();
  // (298, 199) falls in the bottom-right corner of the 300x200 window. A move of (+40, -50) gives
  // 340x150.
  send_mouse(w, QEvent::MouseButtonPress, {298, 199}, Qt::LeftButton, Qt::LeftButton);  // bottom right corner
  send_mouse(w, QEvent::MouseMove, {338, 149}, Qt::NoButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, {338, 149}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(w->size(), QSize(340, 150));
  ASSERT_FALSE(raised_of(kSelf, kEventSizeChanged).empty());
  EXPECT_EQ(raised_of(kSelf, kEventSizeChanged).back().width, 340);

  // No minimum size: the left edge dragged past the right one leaves nothing.
  send_mouse(w, QEvent::MouseButtonPress, {1, 100}, Qt::LeftButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseMove, {500, 100}, Qt::NoButton, Qt::LeftButton);
  send_mouse(w, QEvent::MouseButtonRelease, {500, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_LE(w->width(), 1);
}

TEST_F(KitTest, MessageBoxIsTaskModalAndReturnsTheButtonPressed) {
  start();
  struct Case {
    int style;
    QMessageBox::StandardButton press;  // NoButton: closed by Escape
    int result;
  };
  const Case cases[] = {{kBoxOk, QMessageBox::Ok, kBoxResultOk},
                        {kBoxOk, QMessageBox::NoButton, kBoxResultOk},
                        {kBoxYesNo | kBoxIconQuestion, QMessageBox::No, kBoxResultNo},
                        {kBoxYesNoCancel, QMessageBox::NoButton, kBoxResultCancel},
                        {kBoxAbortRetryIgnore, QMessageBox::Retry, kBoxResultRetry},
                        {kBoxRetryCancel | kBoxIconStop, QMessageBox::Cancel, kBoxResultCancel}};
  for (const Case& c : cases) {
    QString title, text;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QTimer poll;
    // message_box blocks in its own loop, so this timer finds the visible box every 10 ms. It
    // records the title, text, button count and modality, then clicks the chosen button or rejects
    // the box as Escape would. For an OK-only box a reject still returns kBoxResultOk; for
    // Yes/No/Cancel it returns kBoxResultCancel.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        modality = box->windowModality();
        if (c.press == QMessageBox::NoButton) {
          box->reject();
        } else {
          box->button(c.press)->click();
        }
      }
    });
    poll.start(10);
    EXPECT_EQ(message_box("\xC4\xE3\xBA\xC3", c.style), c.result) << c.style;  // 你好
    EXPECT_EQ(title, QString::fromUtf8("\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"));  // 信息：
    EXPECT_EQ(text, QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"));
    EXPECT_EQ(modality, Qt::ApplicationModal);
    // The test reads the low four bits of the style as the button set: OK alone has one button,
    // Yes/No/Cancel and Abort/Retry/Ignore have three, and the rest have two.
    EXPECT_EQ(buttons, (c.style & 0xF) == kBoxOk ? 1 : (c.style & 0xF) == kBoxYesNoCancel ||
                                                             (c.style & 0xF) == kBoxAbortRetryIgnore
                                                         ? 3
                                                         : 2);
  }
}

// The fatal start-up failures: a box (answered and written to standard error here), then exit code -1.
TEST(KitFatalDeathTest, UnreadableDefinitionsEndTheProgram) {
  // EXPECT_EXIT runs the block in a child process. An exit status of -1 is seen as 255, its low 8
  // bits. An empty definition list is enough to fail. The brackets are escaped because the pattern
  // is a regular expression.
  EXPECT_EXIT(
      {
        answer_boxes_from_start();
        KitRuntime runtime({});
      },
      ::testing::ExitedWithCode(255),
      "box \\[\xE9\x94\x99\xE8\xAF\xAF\\] \xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xB6\xE5\x87\xBA\xE9\x94\x99!"
      "\r\n\r\n\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"
      "\xE8\xBD\xBD\xE5\x85\xA5\xE7\xAA\x97\xE5\x8F\xA3\xE6\xA8\xA1\xE6\x9D\xBF\xE6\x95\xB0\xE6\x8D\xAE\xE6\xAE\xB5"
      "\xE5\x87\xBA\xE9\x94\x99!\r\n");  // [错误] 运行时出错! .. 错误信息：载入窗口模板数据段出错!
}

TEST(KitFatalDeathTest, UnknownStartWindowEndsTheProgram) {
  // One valid window is defined, but the start window asked for, kWin + 1, is not among the
  // definitions.
  EXPECT_EXIT(
      {
        answer_boxes_from_start();
        WindowDef def;
        def.id = kWin;
        def.controls = kControls;
        std::vector<WindowDef> defs;
        defs.push_back(std::move(def));
        KitRuntime runtime(std::move(defs));
        load_start_window(kWin + 1);
      },
      ::testing::ExitedWithCode(255),
      "box \\[\xE9\x94\x99\xE8\xAF\xAF\\] \xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xB6\xE5\x87\xBA\xE9\x94\x99!\r\n\r\n"
      "\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"
      "\xE8\xBD\xBD\xE5\x85\xA5\xE5\x90\xAF\xE5\x8A\xA8\xE7\xAA\x97\xE5\x8F\xA3\xE5\xA4\xB1\xE8\xB4\xA5");  // [错误] .. 错误信息：载入启动窗口失败
}

TEST(KitFatalDeathTest, WithoutADisplayTheFailureGoesToStandardError) {
  // With no platform or display variables, no window system can be opened. The expected text lacks
  // the box prefix the other death tests match, so the message goes straight to standard error.
  EXPECT_EXIT(
      {
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        KitRuntime runtime({});
      },
      ::testing::ExitedWithCode(255),
      "\xE8\xBF\x90\xE8\xA1\x8C\xE6\x97\xB6\xE5\x87\xBA\xE9\x94\x99!\r\n\r\n"
      "\xE9\x94\x99\xE8\xAF\xAF\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A"
      "\xE8\xBD\xBD\xE5\x85\xA5\xE5\x90\xAF\xE5\x8A\xA8\xE7\xAA\x97\xE5\x8F\xA3\xE5\xA4\xB1\xE8\xB4\xA5");
}
