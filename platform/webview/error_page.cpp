/*
 * Builds the HTML shown for a failed navigation: a fixed heading plus the failed address and the
 * error message, each escaped so that neither can inject markup.
 */
#include "platform/webview/error_page.h"

#include <glib.h>

namespace platform::webview {
namespace {
// A null pointer becomes empty text; with length -1 the input is read up to its terminator, so
// "a<b" becomes "a&lt;b".
std::string escaped(const char* text) {
  gchar* safe = g_markup_escape_text(text ? text : "", -1);
  std::string result = safe;
  g_free(safe);
  return result;
}
}  // namespace

// A null error leaves the second paragraph empty.
std::string errorPageHtml(const std::string& uri, const GError* error) {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Page not available</title></head>"
         "<body style=\"font-family: sans-serif; background: #fff; color: #222; padding: 2em\">"
         "<h1>This page cannot be shown</h1><p>" +
         escaped(uri.c_str()) + "</p><p>" + escaped(error ? error->message : "") +
         "</p></body></html>";
}

}  // namespace platform::webview
