// A developer build's --start-address: the page comes from a development
// server instead of the start address the program was built with. The host
// object is then offered to that address alone, checked on every call as
// for the built-in one.
#pragma once

#include <string>
#include <string_view>

// True in a build configured with -DZELVO_DEVELOPER_BUILD=ON.
constexpr bool kDeveloperBuild = ZELVO_DEVELOPER_BUILD != 0;

struct StartAddressCheck {
  std::string address;  // the address as the browser writes it; empty when refused
  std::string error;    // why it was refused
};

// Takes http:// on this machine only (localhost, 127.x.x.x, [::1]): plain
// http from elsewhere could be changed on the way, and the page it brings
// would read and write the user's files through the host object. https://
// and file:// addresses are taken from anywhere. The address is given in the
// form the browser reports it in (lower-case scheme and host, no default
// port, "/" for an empty path), so that the start-address check matches it.
StartAddressCheck checkStartAddress(std::string_view given);

// The program's --start-address, given: in a developer build a taken
// address becomes the start address and the result is -1 (start); otherwise
// the reason goes to standard error and the result is exit code 2.
int takeStartAddressOption(std::string_view given);
