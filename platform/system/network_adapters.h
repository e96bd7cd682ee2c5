// GetAdaptersInfo: the machine's network adapters, as a linked list in the
// caller's buffer. An adapter here is a network interface with a hardware
// address, in the system's order (by interface index); loopback interfaces
// and all-zero addresses (tunnels) are left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/abi/win_types.h"

using BYTE = std::uint8_t;
using ULONG = std::uint32_t;
using PULONG = ULONG*;

constexpr UINT MAX_ADAPTER_NAME_LENGTH = 256;
constexpr UINT MAX_ADAPTER_DESCRIPTION_LENGTH = 128;
constexpr UINT MAX_ADAPTER_ADDRESS_LENGTH = 8;

// Only the fields the program reads; Next links the entries in the buffer.
struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
};
using PIP_ADAPTER_INFO = IP_ADAPTER_INFO*;

// Returns 0 with the list in buffer; ERROR_BUFFER_OVERFLOW (111) with the
// size needed in *size when buffer is null or too small; ERROR_NO_DATA (232)
// when the machine has no adapter; ERROR_INVALID_PARAMETER without size.
ULONG GetAdaptersInfo(PIP_ADAPTER_INFO buffer, PULONG size);

namespace platform {
struct NetworkInterface {
  std::string name;
  unsigned index = 0;
  bool loopback = false;
  std::vector<BYTE> address;  // hardware address; empty when it has none
};

// The machine's interfaces in the system's order.
std::vector<NetworkInterface> networkInterfaces();

// GetAdaptersInfo over the given interfaces: the adapters among them, in
// their order; addresses longer than 8 bytes are cut to 8.
ULONG fillAdapterInfo(const std::vector<NetworkInterface>& interfaces, PIP_ADAPTER_INFO buffer,
                      PULONG size);
}  // namespace platform
