// The interface between the browser box and its web engine, which the box loads at run time as a plugin library
// from the program's folder.
#pragma once

#include <QUrl>
#include <QWidget>
#include <QtPlugin>

class BrowserEngine {
 public:
  virtual ~BrowserEngine() = default;
  // A new web view, a child of `parent`: scripts off, local pages may show remote pictures, pages without a
  // declared encoding read as GBK. Nothing in a page moves the view, frames another document or reaches a local
  // file; links and forms the user clicks go on over http and https.
  virtual QWidget* create_view(QWidget* parent) = 0;
  // Loads the address into a view made by create_view, also when it shows that address already.
  virtual void load(QWidget* view, const QUrl& url) = 0;
};

#define BROWSER_ENGINE_IID "local.windowkit.BrowserEngine/1"
Q_DECLARE_INTERFACE(BrowserEngine, BROWSER_ENGINE_IID)
