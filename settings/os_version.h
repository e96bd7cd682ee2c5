// The operating system's name and the program's bitness, as text for the
// page: e.g. "Debian GNU/Linux 12 (bookworm) 64-bit \n".
#pragma once

#include <string>

std::string osVersionText();
