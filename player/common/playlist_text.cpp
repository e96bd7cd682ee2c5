#include "player/common/playlist_text.h"

#include <glib.h>
#include <libsoup/soup.h>

#include <memory>

namespace {

constexpr guint kFetchTimeout = 15;  // seconds

bool isWebAddress(const std::string& address) {
  return hasScheme(address, "http") || hasScheme(address, "https");
}

bool wasCancelled(const GError* error) {
  return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

void logUnread(const std::string& address, const char* reason) {
  g_message("playlist not read for its entries' headers (%s): %s", loggableAddress(address).c_str(),
            reason);
}

SoupSession* newSession() {
  return soup_session_new_with_options("timeout", kFetchTimeout, nullptr);
}

// Null when libsoup takes no request of the address (logged).
SoupMessage* newRequest(const std::string& address, const std::vector<StreamHeader>& headers) {
  SoupMessage* message = soup_message_new("GET", address.c_str());
  if (!message) {
    logUnread(address, "not an address libsoup can ask");
    return nullptr;
  }
  SoupMessageHeaders* fields = soup_message_get_request_headers(message);
  for (const StreamHeader& header : headers)
    soup_message_headers_replace(fields, header.name.c_str(), header.value.c_str());
  return message;
}

// The text of an answer; nothing, and logged, unless it is a 200 with a body.
// Takes body and error.
std::optional<std::string> answerText(const std::string& address, SoupMessage* message,
                                      GBytes* body, GError* error) {
  const guint status = soup_message_get_status(message);
  std::optional<std::string> text;
  if (body && status == SOUP_STATUS_OK) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    text.emplace(data ? data : "", size);
  } else if (!wasCancelled(error)) {
    logUnread(address, error ? error->message : soup_status_get_phrase(status));
  }
  if (body) g_bytes_unref(body);
  if (error) g_error_free(error);
  return text;
}

GFile* fileOf(const std::string& address) {
  return hasScheme(address, "file") ? g_file_new_for_uri(address.c_str())
                                    : g_file_new_for_path(address.c_str());
}

// The file's text; nothing, and logged, when it cannot be read. Takes contents and error.
std::optional<std::string> fileText(const std::string& address, bool read, gchar* contents,
                                    gsize size, GError* error) {
  std::optional<std::string> text;
  if (read) {
    text.emplace(contents, size);
  } else if (!wasCancelled(error)) {
    logUnread(address, error ? error->message : "unknown error");
  }
  g_free(contents);
  if (error) g_error_free(error);
  return text;
}

}  // namespace

bool hasScheme(const std::string& address, const char* scheme) {
  gchar* found = g_uri_parse_scheme(address.c_str());
  const bool same = found && g_ascii_strcasecmp(found, scheme) == 0;
  g_free(found);
  return same;
}

std::optional<std::string> readPlaylistText(const std::string& address,
                                            const std::vector<StreamHeader>& headers,
                                            GCancellable* cancel) {
  if (!isWebAddress(address)) {
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(fileOf(address), g_object_unref);
    gchar* contents = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const bool loaded = g_file_load_contents(file.get(), cancel, &contents, &size, nullptr, &error);
    return fileText(address, loaded, contents, size, error);
  }
  std::unique_ptr<SoupMessage, decltype(&g_object_unref)> message(newRequest(address, headers),
                                                                  g_object_unref);
  if (!message) return std::nullopt;
  std::unique_ptr<SoupSession, decltype(&g_object_unref)> session(newSession(), g_object_unref);
  GError* error = nullptr;
  GBytes* body = soup_session_send_and_read(session.get(), message.get(), cancel, &error);
  return answerText(address, message.get(), body, error);
}
