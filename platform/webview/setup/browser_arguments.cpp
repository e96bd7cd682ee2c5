#include "platform/webview/setup/browser_arguments.h"

#include <webkit2/webkit2.h>

#include <sstream>

namespace platform::webview {

#ifdef ZELVO_BROWSER_INSECURE_SWITCHES
void applyBrowserArguments(const std::string& arguments, WebKitSettings* settings) {
  std::istringstream words(arguments);
  for (std::string word; words >> word;) {
    if (word == "--disable-web-security") {
      webkit_settings_set_disable_web_security(settings, TRUE);
      webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
    }
    // "--allow-running-insecure-content" has no WebKitGTK counterpart: since
    // 2.46 WebKitGTK never runs plain-http scripts in a secure page, and no
    // setting changes that. The switch is accepted and has no effect.
  }
}
#else
void applyBrowserArguments(const std::string&, WebKitSettings*) {}
#endif

}  // namespace platform::webview
