#include "app/browser/start_address_option.h"

#include "app/browser/start_address.h"

#include <glib.h>

#include <cstdio>

#include <memory>
#include <utility>

namespace {
struct UriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriRef = std::unique_ptr<GUri, UriDeleter>;

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal parts.
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  std::size_t digits = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts, digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && parts == 3;
}

StartAddressCheck refused(std::string error) { return {std::string(), std::move(error)}; }

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}
}  // namespace

StartAddressCheck checkStartAddress(std::string_view given) {
  const std::string text(given);
  GError* error = nullptr;
  UriRef uri(g_uri_parse(text.c_str(), G_URI_FLAGS_SCHEME_NORMALIZE, &error));
  if (!uri) {
    const std::string reason = error && error->message ? error->message : "not an absolute address";
    if (error) g_error_free(error);
    return refused("'" + text + "' is not an address (" + reason + ")");
  }
  const std::string scheme = lower(g_uri_get_scheme(uri.get()));
  const char* hostText = g_uri_get_host(uri.get());
  const std::string host = lower(hostText ? hostText : "");
  if (scheme != "http" && scheme != "https" && scheme != "file") {
    return refused("'" + text + "': the start address is an http://, https:// or file:// address");
  }
  if (scheme != "file" && host.empty()) return refused("'" + text + "' names no host");
  if (scheme == "http" && !isLoopbackHost(host)) {
    return refused("'" + text +
                   "': plain http:// only from this machine (localhost, 127.0.0.1, [::1]); "
                   "use https:// for another host");
  }
  UriRef written(g_uri_build(
      G_URI_FLAGS_SCHEME_NORMALIZE, scheme.c_str(), g_uri_get_userinfo(uri.get()),
      scheme == "file" ? hostText : host.c_str(), g_uri_get_port(uri.get()),
      g_uri_get_path(uri.get()), g_uri_get_query(uri.get()), g_uri_get_fragment(uri.get())));
  char* normal = g_uri_to_string(written.get());
  std::string address = normal;
  g_free(normal);
  return {address, std::string()};
}

int takeStartAddressOption(std::string_view given) {
  constexpr int kUsageExitCode = 2;
  if (!kDeveloperBuild) {
    std::fputs(
        "zelvo: --start-address is only in a developer build (configure with -DZELVO_DEVELOPER_BUILD=ON); "
        "this build always shows its built-in start address\n",
        stderr);
    return kUsageExitCode;
  }
  const StartAddressCheck check = checkStartAddress(given);
  if (check.address.empty()) {
    std::fprintf(stderr, "zelvo: --start-address: %s\n", check.error.c_str());
    return kUsageExitCode;
  }
  useStartAddress(check.address);
  g_message("Start address from the command line: %s", check.address.c_str());
  return -1;
}
