#include "app/browser/start_address.h"

#include "app/program_folder.h"
#include "app/browser/start_address_data.h"
#include "platform/abi/text_conversion.h"

std::string unscrambleAddress(const unsigned char* bytes, std::size_t count) {
  std::string address(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    address[i] = static_cast<char>(bytes[i] ^ ((0x5Bu + 7u * i) & 0xFFu));
  }
  return address;
}

namespace {
// Set once at start-up, before the browser exists, by a developer build's option.
std::string& chosenStartAddress() {
  static std::string address;
  return address;
}
}  // namespace

void useStartAddress(const std::string& address) { chosenStartAddress() = address; }

std::u16string startAddress() {
  if (!chosenStartAddress().empty()) return platform::utf8ToUtf16(chosenStartAddress());
  if constexpr (sizeof kScrambledStartAddress > 1) {
    // The array ends with one padding byte so that it is never empty.
    return platform::utf8ToUtf16(
        unscrambleAddress(kScrambledStartAddress, sizeof kScrambledStartAddress - 1));
  }
  return platform::utf8ToUtf16("file://" + programFolder() + "/web/index.html");
}
