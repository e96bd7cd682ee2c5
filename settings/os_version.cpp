#include "settings/os_version.h"

#include "platform/system/os_release.h"

std::string osVersionText() {
  // The bitness of the environment the program runs in: a 32-bit build says
  // 32-bit on a 64-bit machine.
  const char* bitness = sizeof(void*) == 8 ? " 64-bit " : " 32-bit ";
  return platform::operatingSystemName() + bitness + "\n";
}
