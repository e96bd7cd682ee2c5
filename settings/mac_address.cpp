/*
 * Lists the network adapters through a query function, by default GetAdaptersInfo, and formats the
 * first adapter's hardware address as colon-separated hexadecimal. A failed listing gives an error
 * text carrying its code.
 */
#include "settings/mac_address.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/abi/win_errors.h"

namespace {

// The buffers come from calloc, so they must be released with free.
struct FreeMemory {
  void operator()(void* memory) const { std::free(memory); }
};
using AdapterBuffer = std::unique_ptr<IP_ADAPTER_INFO, FreeMemory>;

AdapterBuffer allocate(ULONG size) {
  // A zero size is raised to one byte, so calloc always gets a nonzero request.
  return AdapterBuffer(static_cast<IP_ADAPTER_INFO*>(std::calloc(1, size ? size : 1)));
}

}  // namespace

std::string hardwareAddressText(const BYTE* bytes, UINT length) {
  std::string text;
  // For example, the bytes 0x0A and 0x1B give "0A:1B", and a length of zero gives "".
  for (UINT i = 0; i < length; ++i) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(bytes[i]));
    text += digits;
    if (i + 1 < length) text += ':';
  }
  return text;
}

std::string macAddressText(AdapterQuery query) {
  ULONG size = 648;
  AdapterBuffer buffer = allocate(size);
  if (!buffer)
    return "Failed to get adapter info. Error code: " + std::to_string(ERROR_NOT_ENOUGH_MEMORY);
  ULONG result = query(buffer.get(), &size);
  // On overflow the query has stored the size it needs. The buffer is reallocated once and queried
  // again, and a second overflow is returned as an error code.
  if (result == ERROR_BUFFER_OVERFLOW) {
    buffer = allocate(size);
    result = buffer ? query(buffer.get(), &size) : ERROR_NOT_ENOUGH_MEMORY;
  }
  if (result != ERROR_SUCCESS)
    return "Failed to get adapter info. Error code: " + std::to_string(result);
  // Only the first adapter of the list; its length is trusted no further
  // than the address field reaches.
  const IP_ADAPTER_INFO& first = *buffer;
  const UINT length = first.AddressLength < MAX_ADAPTER_ADDRESS_LENGTH ? first.AddressLength
                                                                       : MAX_ADAPTER_ADDRESS_LENGTH;
  return hardwareAddressText(first.Address, length);
}

// GetAdaptersInfo matches the AdapterQuery signature.
std::string macAddressText() { return macAddressText(GetAdaptersInfo); }
