// The address the page gives openUrl, taken apart into what an engine opens
// and the HTTP headers the stream's service demands. Services hand out
// addresses as "address|User-Agent=...&Referer=...&X-Name=..." (values
// percent-encoded); the headers are secrets of the service and must reach the
// engines' requests, never a log or a text the page can read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct StreamHeader {
  std::string name;   // "User-Agent" and "Referer" spelled so; others as given
  std::string value;  // percent-decoded; never empty
};

struct StreamAddress {
  std::string location;  // the address without its header suffix
  std::vector<StreamHeader> headers;
  // Names of headers left out because their value does not decode to text
  // fit for a header (bad escapes, control characters): a line break in a
  // value would let the address write headers of its own.
  std::vector<std::string> refusedNames;

  // The value of the header of that name (ASCII case ignored); empty: none.
  std::string header(std::string_view name) const;
  // The headers other than User-Agent and Referer.
  std::vector<StreamHeader> otherHeaders() const;
};

// Takes the suffix off when what follows the last '|' is a list of
// Name=value pairs joined by '&' whose names are header-name tokens. An
// empty value drops its header; "Referrer" is taken as "Referer". Any other
// address is kept whole, without headers.
StreamAddress parseStreamAddress(std::string_view text);

// The same address in the form libvlc opens: "udp://host:port" and
// "rtp://host:port" listen there as "udp://@host:port"; raw spaces, controls
// and characters outside ASCII in http(s):// and file:// addresses are
// percent-encoded, leaving existing %XX escapes as they are.
std::string vlcLocation(std::string_view location);

// What a log may say of an address: scheme, host and path, without user
// information, query or fragment.
std::string loggableAddress(std::string_view location);

// A warning naming each refused header (never its value).
void logRefusedHeaders(const StreamAddress& address);
