// What the user is told when the browser environment cannot be created; the
// program then exits with the same HRESULT.
#pragma once

#include <string>

#include "platform/abi/hresult.h"

struct EnvironmentError {
  std::string text;     // "WebView2 initialization Error : " + the message text of hr
  std::string caption;  // hr in unsigned decimal, a blank and the message text
};

EnvironmentError environmentError(HRESULT hr);
