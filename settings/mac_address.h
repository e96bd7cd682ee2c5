// The hardware address of the machine's first network adapter, as text for
// the page: 0A:1B:2C:3D:4E:5F.
#pragma once

#include <string>

#include "platform/system/network_adapters.h"

// "Failed to get adapter info. Error code: " + the error when the adapters
// cannot be listed (232: the machine has none); "" when the first adapter
// has no address bytes.
std::string macAddressText();

// The same over another way of listing the adapters.
using AdapterQuery = ULONG (*)(PIP_ADAPTER_INFO buffer, PULONG size);
std::string macAddressText(AdapterQuery query);

// Two upper-case hexadecimal digits per byte, joined by ":".
std::string hardwareAddressText(const BYTE* bytes, UINT length);
