// The baseline for the window benchmark: a frameless window of the program's size holding one web view with the
// program's web settings, loading the file given (if any). Nothing else.
#include <unistd.h>

#include <QApplication>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("bare web window"));
  window.resize(415, 394);
  auto* view = new QWebEngineView(&window);
  view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  view->settings()->setDefaultTextEncoding(QStringLiteral("GBK"));
  view->setGeometry(16, 77, 381, 289);
  if (argc > 1) view->load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  window.show();
  return QApplication::exec();
}
