/*
 * Formats DATE and BSTR arguments for the recorded call text, and allocates BSTR answers from
 * ASCII method names.
 */
#include "tests/com/recording_host_object.h"

#include <cstdio>

#include "tests/com/com_test_support.h"

std::string RecordingHostObject::format(DATE value) {
  char text[32];
  // %g keeps six significant digits, so 36526.25 prints as 36526.2.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string RecordingHostObject::format(BSTR value) {
  return "\"" + comtest::utf8(comtest::textOf(value)) + "\"";
}

BSTR RecordingHostObject::allocate(const char* ascii) {
  const std::u16string text(ascii, ascii + std::char_traits<char>::length(ascii));
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}
