/*
 * Maps the GError of a failed navigation onto the interface's web error status. It chooses by
 * domain, and by code within GIO and WebKit network errors. A null error and any domain or code
 * not listed give UNKNOWN.
 */
#include "platform/webview/web_error_status.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace platform::webview {
namespace {

// Refused connections and both unreachable codes mean the connection could not be made; a broken
// pipe means it was reset.
COREWEBVIEW2_WEB_ERROR_STATUS ioStatus(int code) {
  switch (code) {
    case G_IO_ERROR_CONNECTION_REFUSED:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
      return COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT;
    case G_IO_ERROR_TIMED_OUT:
      return COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT;
    case G_IO_ERROR_BROKEN_PIPE:
      return COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET;
    case G_IO_ERROR_HOST_NOT_FOUND:
      return COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED;
    case G_IO_ERROR_CANCELLED:
      return COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED;
    default:
      return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  }
}

// A missing file reads as an unreachable server, and a transport error as a disconnection.
COREWEBVIEW2_WEB_ERROR_STATUS networkStatus(int code) {
  switch (code) {
    case WEBKIT_NETWORK_ERROR_CANCELLED:
      return COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED;
    case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
      return COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE;
    case WEBKIT_NETWORK_ERROR_TRANSPORT:
      return COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED;
    default:
      return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  }
}

}  // namespace

COREWEBVIEW2_WEB_ERROR_STATUS webErrorStatusOf(const GError* error) {
  if (!error) return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  if (error->domain == G_IO_ERROR) return ioStatus(error->code);
  // Every resolver error reads as an unresolved host name, whatever its code.
  if (error->domain == G_RESOLVER_ERROR)
    return COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED;
  // Every TLS error reads as an invalid certificate.
  if (error->domain == G_TLS_ERROR) return COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID;
  if (error->domain == WEBKIT_NETWORK_ERROR) return networkStatus(error->code);
  // Only this policy code reads as a cancellation; any other policy error falls through to
  // UNKNOWN.
  if (error->domain == WEBKIT_POLICY_ERROR &&
      error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) {
    return COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED;
  }
  return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
}

}  // namespace platform::webview
