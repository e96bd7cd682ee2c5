#include "app/error_boxes.h"

#include "failure/environment_error.h"
#include "platform/window/message_box.h"

void showErrorBox(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), " Error ", MB_ICONERROR);
}

void showEnvironmentError(HRESULT hr) {
  const EnvironmentError error = environmentError(hr);
  MessageBoxA(nullptr, error.text.c_str(), error.caption.c_str(), MB_ICONERROR);
}
