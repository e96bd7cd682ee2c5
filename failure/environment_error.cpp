#include "failure/environment_error.h"

#include <cstdint>

#include "failure/com_error_text.h"

EnvironmentError environmentError(HRESULT hr) {
  const std::string message = comErrorText(hr);
  return {"WebView2 initialization Error : " + message,
          std::to_string(static_cast<std::uint32_t>(hr)) + " " + message};
}
