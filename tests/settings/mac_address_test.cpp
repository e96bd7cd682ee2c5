/*
 * Tests formatting a hardware address as colon-joined hexadecimal, and macAddressText, which takes
 * the adapter-list function as a parameter. Stub functions replace the system call to give no
 * adapter, a first buffer that is too small, an empty address, an overlong address length, and a
 * buffer that never fits. A last test runs against the real machine.
 */
#include "settings/mac_address.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/abi/win_errors.h"

namespace {

TEST(HardwareAddressText, TwoUpperCaseDigitsPerByteJoinedByColons) {
  const BYTE bytes[] = {0, 17, 170, 255, 1, 2};
  // Bytes 0, 17, 170 and 255 become 00, 11, AA and FF: two upper-case digits each, with a leading
  // zero.
  EXPECT_EQ(hardwareAddressText(bytes, 6), "00:11:AA:FF:01:02");
  EXPECT_EQ(hardwareAddressText(bytes, 1), "00");
  EXPECT_EQ(hardwareAddressText(bytes, 0), "");
}

// Adapter lists as the system call would deliver them.
void fill(IP_ADAPTER_INFO* entry, std::initializer_list<BYTE> address, IP_ADAPTER_INFO* next) {
  *entry = IP_ADAPTER_INFO{};
  entry->AddressLength = static_cast<UINT>(address.size());
  std::copy(address.begin(), address.end(), entry->Address);
  entry->Next = next;
}

// ERROR_NO_DATA is 232, the code that appears in the expected error text.
ULONG noAdapter(PIP_ADAPTER_INFO, PULONG) { return ERROR_NO_DATA; }

// Two adapters need more room than the first buffer has.
ULONG twoAdapters(PIP_ADAPTER_INFO buffer, PULONG size) {
  // Answering overflow with the size needed makes macAddressText ask again; the second call gets
  // room for two entries chained through Next.
  const ULONG needed = 2 * sizeof(IP_ADAPTER_INFO);
  if (*size < needed) {
    *size = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  fill(&buffer[0], {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}, &buffer[1]);
  fill(&buffer[1], {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}, nullptr);
  return ERROR_SUCCESS;
}

ULONG addressWithoutBytes(PIP_ADAPTER_INFO buffer, PULONG) {
  fill(buffer, {}, nullptr);
  return ERROR_SUCCESS;
}

ULONG damagedLength(PIP_ADAPTER_INFO buffer, PULONG) {
  fill(buffer, {1, 2, 3, 4, 5, 6, 7, 8}, nullptr);
  // The length runs past the eight-byte Address field; the expected text stops at the eight bytes
  // actually copied.
  buffer->AddressLength = 4000;
  return ERROR_SUCCESS;
}

ULONG alwaysTooSmall(PIP_ADAPTER_INFO, PULONG size) {
  *size += 1;
  return ERROR_BUFFER_OVERFLOW;
}

TEST(MacAddressText, NoAdapterGivesTheErrorText) {
  EXPECT_EQ(macAddressText(noAdapter), "Failed to get adapter info. Error code: 232");
}

TEST(MacAddressText, AsksAgainWithTheSizeNeededAndReportsTheFirstAdapterOnly) {
  EXPECT_EQ(macAddressText(twoAdapters), "0A:1B:2C:3D:4E:5F");
}

TEST(MacAddressText, AnAdapterWithoutAddressBytesGivesEmptyText) {
  EXPECT_EQ(macAddressText(addressWithoutBytes), "");
}

TEST(MacAddressText, ALengthBeyondTheAddressFieldIsCut) {
  EXPECT_EQ(macAddressText(damagedLength), "01:02:03:04:05:06:07:08");
}

TEST(MacAddressText, ASecondOverflowIsReportedAsTheError) {
  EXPECT_EQ(macAddressText(alwaysTooSmall), "Failed to get adapter info. Error code: 111");
}

TEST(MacAddressText, ThisMachineGivesAnAddressOrTheNoAdapterText) {
  const std::string text = macAddressText();
  // Allows one to eight address bytes or an empty address, and otherwise only the no-adapter error
  // text.
  EXPECT_TRUE(std::regex_match(text, std::regex("([0-9A-F]{2}(:[0-9A-F]{2}){0,7})?")) ||
              text == "Failed to get adapter info. Error code: 232")
      << text;
}

}  // namespace
