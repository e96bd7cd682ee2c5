#include "settings/windows_version.h"

namespace {

std::string nameOfVersion5(DWORD minor) {
  if (minor == 1) return "Windows XP";
  if (minor == 2) return "Windows Server 2003";
  return "Windows 2000";
}

std::string nameOfVersion6(DWORD minor) {
  if (minor == 1) return "Windows 7";
  if (minor == 2) return "Windows 8";
  if (minor == 3) return "Windows 8.1";
  return "Windows Vista or Server 2008";
}

// The top four bits of the build number reported by the system are flags.
constexpr DWORD buildNumber(DWORD build) { return build & 0x0FFFFFFF; }

}  // namespace

std::string windowsVersionName(DWORD major, DWORD minor, DWORD build) {
  if (major == 5) return nameOfVersion5(minor);
  if (major == 6) return nameOfVersion6(minor);
  if (major == 10) return buildNumber(build) >= 22000 ? "Windows 11" : "Windows 10";
  return "Windows unknown";
}

std::string bitnessText(std::uint16_t architecture) {
  const bool wide = architecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                    architecture == PROCESSOR_ARCHITECTURE_IA64 ||
                    architecture == PROCESSOR_ARCHITECTURE_ARM64;
  return wide ? " 64-bit " : " 32-bit ";
}

std::string windowsVersionText(DWORD major, DWORD minor, DWORD build, std::uint16_t architecture) {
  return windowsVersionName(major, minor, build) + bitnessText(architecture) + "\n";
}
