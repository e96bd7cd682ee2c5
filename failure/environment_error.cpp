#include "failure/environment_error.h"

#include <cstdint>
#include <string>

#include "failure/com_error_text.h"
#include "platform/window/message_box.h"

void showEnvironmentError(HRESULT hr) {
  const std::string message = comErrorText(hr);
  const std::string text = "WebView2 initialization Error : " + message;
  const std::string caption = std::to_string(static_cast<std::uint32_t>(hr)) + " " + message;
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR);
}
