// The kit's application object: Qt's application, holding the window definitions of the program.
#pragma once

#include <QApplication>
#include <vector>

#include "platform/window_def.h"

class KitApplication : public QApplication {
  Q_OBJECT

 public:
  KitApplication(int& argc, char** argv, std::vector<WindowDef> definitions);
  const WindowDef* find_definition(std::int32_t window_id) const;
  const std::vector<WindowDef>& definitions() const { return definitions_; }

 private:
  std::vector<WindowDef> definitions_;
};

// The running kit application, or null.
KitApplication* kit_application();

// Whether the definitions can be used: at least one window, each beginning with the window itself.
bool definitions_readable(const std::vector<WindowDef>& definitions);
