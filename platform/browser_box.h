// The browser box (浏览框EX1): a web view from the web engine plugin, which it loads from the program's folder
// when it is created. Without the plugin it warns once and stays empty.
#pragma once

#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

#include "text/text.h"

class BrowserEngine;

class BrowserBox : public QWidget {
  Q_OBJECT

 public:
  explicit BrowserBox(QWidget* parent);
  ~BrowserBox() override;
  // The last address written (GBK).
  const Text& address() const { return address_; }
  // Stores the address and loads it again, even when it is the same.
  void set_address(std::string_view address);

 private:
  QPluginLoader loader_;
  BrowserEngine* engine_ = nullptr;
  QPointer<QWidget> view_;
  Text address_;
};
