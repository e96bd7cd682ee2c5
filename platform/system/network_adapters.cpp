#include "platform/system/network_adapters.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>

#include "platform/abi/win_errors.h"

namespace {

bool isAdapter(const platform::NetworkInterface& candidate) {
  const auto& address = candidate.address;
  const bool allZero = std::all_of(address.begin(), address.end(), [](BYTE b) { return b == 0; });
  return !candidate.loopback && !allZero;
}

void copyName(char* target, std::size_t capacity, const std::string& name) {
  const std::size_t length = std::min(name.size(), capacity - 1);
  std::memcpy(target, name.data(), length);
  target[length] = '\0';
}

IP_ADAPTER_INFO entryFor(const platform::NetworkInterface& adapter) {
  IP_ADAPTER_INFO entry{};
  entry.ComboIndex = adapter.index;
  entry.Index = adapter.index;
  copyName(entry.AdapterName, sizeof entry.AdapterName, adapter.name);
  copyName(entry.Description, sizeof entry.Description, adapter.name);
  const std::size_t length =
      std::min<std::size_t>(adapter.address.size(), MAX_ADAPTER_ADDRESS_LENGTH);
  std::memcpy(entry.Address, adapter.address.data(), length);
  entry.AddressLength = static_cast<UINT>(length);
  return entry;
}

}  // namespace

namespace platform {

std::vector<NetworkInterface> networkInterfaces() {
  std::vector<NetworkInterface> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  // The link-layer (AF_PACKET) entries carry the hardware addresses, one per
  // interface, in interface-index order.
  for (const ifaddrs* item = list; item; item = item->ifa_next) {
    if (!item->ifa_addr || item->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(item->ifa_addr);
    NetworkInterface entry;
    entry.name = item->ifa_name ? item->ifa_name : "";
    entry.index = static_cast<unsigned>(link->sll_ifindex);
    entry.loopback = (item->ifa_flags & IFF_LOOPBACK) != 0;
    const std::size_t length = std::min<std::size_t>(link->sll_halen, sizeof link->sll_addr);
    entry.address.assign(link->sll_addr, link->sll_addr + length);
    result.push_back(std::move(entry));
  }
  freeifaddrs(list);
  return result;
}

ULONG fillAdapterInfo(const std::vector<NetworkInterface>& interfaces, PIP_ADAPTER_INFO buffer,
                      PULONG size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<IP_ADAPTER_INFO> entries;
  for (const auto& candidate : interfaces) {
    if (isAdapter(candidate)) entries.push_back(entryFor(candidate));
  }
  if (entries.empty()) return ERROR_NO_DATA;
  const auto needed = static_cast<ULONG>(entries.size() * sizeof(IP_ADAPTER_INFO));
  if (!buffer || *size < needed) {
    *size = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    buffer[i] = entries[i];
    buffer[i].Next = i + 1 < entries.size() ? &buffer[i + 1] : nullptr;
  }
  return ERROR_SUCCESS;
}

}  // namespace platform

ULONG GetAdaptersInfo(PIP_ADAPTER_INFO buffer, PULONG size) {
  return platform::fillAdapterInfo(platform::networkInterfaces(), buffer, size);
}
