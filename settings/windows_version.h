// The names of the Windows versions, kept for the texts the program gave
// there: name by version number and bitness by processor architecture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/abi/win_types.h"

constexpr std::uint16_t PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr std::uint16_t PROCESSOR_ARCHITECTURE_ARM = 5;
constexpr std::uint16_t PROCESSOR_ARCHITECTURE_IA64 = 6;
constexpr std::uint16_t PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr std::uint16_t PROCESSOR_ARCHITECTURE_ARM64 = 12;

// "Windows XP", ..., "Windows 10", "Windows 11", or "Windows unknown".
// Windows 11 is version 10.0 with a build number of 22000 or more.
std::string windowsVersionName(DWORD major, DWORD minor, DWORD build);

// " 64-bit " for 64-bit architectures (x64, Itanium, ARM64), else " 32-bit ".
std::string bitnessText(std::uint16_t architecture);

// Name, bitness and "\n", e.g. "Windows 7 32-bit \n".
std::string windowsVersionText(DWORD major, DWORD minor, DWORD build, std::uint16_t architecture);
