// What the shell needs of the embedded browser: running page scripts,
// bounds and focus. Null until the browser is ready.
#pragma once

#include <string>

#include "platform/abi/win_types.h"

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  virtual void executeScript(const std::u16string& script) = 0;
  virtual void setBounds(const RECT& bounds) = 0;
  virtual void moveFocusProgrammatic() = 0;
};
