// An M3U playlist's text, read by the player itself for the header lines of
// its entries that the engines do not read (see m3u_entry_headers.h): over
// HTTP(S) with libsoup, sending the headers the page gave the playlist's own
// address, or from a file. A playlist that cannot be read is logged by its
// address without the query; the header values are never logged.
#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <vector>

#include "player/common/stream_address.h"

// Whether address's scheme is scheme (ASCII case ignored).
bool hasScheme(const std::string& address, const char* scheme);

// Blocks until the text is read, the read is cancelled or times out: for an
// engine's thread, never the window thread. address: http://, https://,
// file:// or a path. Nothing when it could not be read.
std::optional<std::string> readPlaylistText(const std::string& address,
                                            const std::vector<StreamHeader>& headers,
                                            GCancellable* cancel);
