// The web application's address: the deployment's, when the build was given
// one, else the demo application installed beside the program.
#pragma once

#include <string>

std::u16string startAddress();

// From now on startAddress() gives this address (UTF-8, checked by
// checkStartAddress); a developer build's --start-address.
void useStartAddress(const std::string& address);

// Reverses the build's scrambling of a deployment address.
std::string unscrambleAddress(const unsigned char* bytes, std::size_t count);
