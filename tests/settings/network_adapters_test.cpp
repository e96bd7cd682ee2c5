/*
 * Tests fillAdapterInfo, which turns NetworkInterface records into a chain of IP_ADAPTER_INFO
 * entries in a caller's buffer, and tests the machine's own interface list. adapterNames follows
 * the two-call protocol: ask with no buffer to learn the size, allocate, then fill and walk the
 * Next links. Other tests cover the no-adapter result, a buffer that is too small, a missing size
 * pointer, and how long names and addresses are cut.
 */
#include "platform/system/network_adapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/abi/win_errors.h"

namespace {

using platform::NetworkInterface;

struct FreeMemory {
  // The buffer comes from std::malloc, so the unique_ptr must release it with std::free rather
  // than delete.
  void operator()(void* memory) const { std::free(memory); }
};

// The adapters of a list, through the buffer protocol a caller follows.
std::vector<std::string> adapterNames(const std::vector<NetworkInterface>& interfaces) {
  ULONG size = 0;
  // A null buffer with size 0 reports overflow and sets size to the bytes needed.
  EXPECT_EQ(platform::fillAdapterInfo(interfaces, nullptr, &size), ERROR_BUFFER_OVERFLOW);
  std::unique_ptr<IP_ADAPTER_INFO, FreeMemory> buffer(
      static_cast<IP_ADAPTER_INFO*>(std::malloc(size)));
  EXPECT_EQ(platform::fillAdapterInfo(interfaces, buffer.get(), &size), ERROR_SUCCESS);
  std::vector<std::string> names;
  for (const IP_ADAPTER_INFO* entry = buffer.get(); entry; entry = entry->Next) {
    names.push_back(entry->AdapterName);
  }
  return names;
}

const std::vector<BYTE> mac = {0x02, 0xFC, 0, 0, 0, 1};

TEST(NetworkAdapters, AdaptersAreInterfacesWithAHardwareAddressInSystemOrder) {
  const std::vector<NetworkInterface> interfaces = {
      {"lo", 1, true, {0, 0, 0, 0, 0, 0}},
      {"ifb0", 2, false, {0xBA, 0xCD, 0x91, 0x56, 0x7B, 0x8A}},
      {"tun0", 3, false, {}},
      {"sit0", 4, false, {0, 0, 0, 0}},
      {"eth0", 5, false, mac},
  };
  // Loopback, an empty address and an all-zero address are each left out; ifb0 and eth0 stay, in
  // the order given.
  EXPECT_EQ(adapterNames(interfaces), (std::vector<std::string>{"ifb0", "eth0"}));
}

TEST(NetworkAdapters, NoAdapterIsErrorNoData) {
  ULONG size = 10000;
  IP_ADAPTER_INFO buffer[2];
  const std::vector<NetworkInterface> onlyLoopback = {{"lo", 1, true, mac}};
  // A large size makes no difference: with only loopback, or no interface at all, the result is
  // ERROR_NO_DATA.
  EXPECT_EQ(platform::fillAdapterInfo(onlyLoopback, buffer, &size), ERROR_NO_DATA);
  EXPECT_EQ(platform::fillAdapterInfo({}, buffer, &size), ERROR_NO_DATA);
}

TEST(NetworkAdapters, ASmallBufferGetsTheSizeNeededAndIsLeftAlone) {
  const std::vector<NetworkInterface> interfaces = {{"a", 1, false, mac}, {"b", 2, false, mac}};
  IP_ADAPTER_INFO buffer[2] = {};
  buffer[0].Index = 77;
  ULONG size = sizeof(IP_ADAPTER_INFO);
  EXPECT_EQ(platform::fillAdapterInfo(interfaces, buffer, &size), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 2 * sizeof(IP_ADAPTER_INFO));
  // On overflow the buffer is not written, so the marker 77 survives.
  EXPECT_EQ(buffer[0].Index, 77u);
  EXPECT_EQ(platform::fillAdapterInfo(interfaces, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(NetworkAdapters, EntriesCarryAddressIndexAndAShortenedName) {
  const std::string longName(400, 'n');
  const std::vector<NetworkInterface> interfaces = {
      {longName, 9, false, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                            11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}};
  IP_ADAPTER_INFO entry{};
  ULONG size = sizeof entry;
  ASSERT_EQ(platform::fillAdapterInfo(interfaces, &entry, &size), ERROR_SUCCESS);
  EXPECT_EQ(entry.Next, nullptr);
  EXPECT_EQ(entry.Index, 9u);
  // Twenty address bytes are cut to MAX_ADAPTER_ADDRESS_LENGTH, and Address[7] holds the eighth
  // byte, 8.
  EXPECT_EQ(entry.AddressLength, MAX_ADAPTER_ADDRESS_LENGTH);
  EXPECT_EQ(entry.Address[7], 8);
  // A 400-character name keeps MAX_ADAPTER_NAME_LENGTH + 3 characters, one less than the
  // AdapterName field, which leaves room for the terminator.
  EXPECT_EQ(std::string(entry.AdapterName), longName.substr(0, MAX_ADAPTER_NAME_LENGTH + 3));
}

TEST(NetworkAdapters, TheMachinesInterfacesIncludeLoopbackButItIsNoAdapter) {
  const auto interfaces = platform::networkInterfaces();
  const bool hasLoopback = std::any_of(interfaces.begin(), interfaces.end(),
                                       [](const NetworkInterface& i) { return i.loopback; });
  EXPECT_TRUE(hasLoopback);
  ULONG size = 0;
  // The machine may have no adapter besides loopback, so either answer to a size query is
  // accepted.
  const ULONG result = GetAdaptersInfo(nullptr, &size);
  EXPECT_TRUE(result == ERROR_BUFFER_OVERFLOW || result == ERROR_NO_DATA) << result;
}

}  // namespace
