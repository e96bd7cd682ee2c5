/*
 * Maps a numeric code to a fixed message text using two constant tables: one of HRESULTs from COM,
 * late-bound calls and type libraries, and one of plain Win32 error codes. systemMessageText first
 * looks up the full value in the HRESULT table. For an HRESULT of the Win32 facility, it then
 * looks up the low 16 bits in the error-code table, and it looks up any other value there
 * unchanged. Lookup is a linear scan, so entries need no order and the first entry with a code
 * wins.
 */
#include "platform/system/system_messages.h"

#include <array>

#include "platform/abi/hresult.h"

namespace {

// One table row: the code, which is the full 32-bit value for an HRESULT, and a text that points
// at a string literal and so stays valid for the whole run.
struct SystemMessage {
  DWORD code;
  std::string_view text;
};

// Converts to DWORD keeping the bit pattern, so a failure HRESULT compares equal to the same value
// passed in as a DWORD.
constexpr DWORD code(HRESULT hr) { return static_cast<DWORD>(hr); }

// System error codes; HRESULT_FROM_WIN32 of each finds the same text.
constexpr std::array errorCodeTexts{
    SystemMessage{0, "The operation completed successfully."},
    SystemMessage{1, "Incorrect function."},
    SystemMessage{2, "The system cannot find the file specified."},
    SystemMessage{3, "The system cannot find the path specified."},
    SystemMessage{4, "The system cannot open the file."},
    SystemMessage{5, "Access is denied."},
    SystemMessage{6, "The handle is invalid."},
    SystemMessage{8, "Not enough memory resources are available to process this command."},
    SystemMessage{13, "The data is invalid."},
    SystemMessage{14, "Not enough memory resources are available to complete this operation."},
    SystemMessage{15, "The system cannot find the drive specified."},
    SystemMessage{19, "The media is write protected."},
    SystemMessage{21, "The device is not ready."},
    SystemMessage{29, "The system cannot write to the specified device."},
    SystemMessage{30, "The system cannot read from the specified device."},
    SystemMessage{
        32, "The process cannot access the file because it is being used by another process."},
    SystemMessage{33,
                  "The process cannot access the file because another process has locked a "
                  "portion of the file."},
    SystemMessage{38, "Reached the end of the file."},
    SystemMessage{50, "The request is not supported."},
    SystemMessage{80, "The file exists."},
    SystemMessage{87, "The parameter is incorrect."},
    SystemMessage{111, "The file name is too long."},
    SystemMessage{112, "There is not enough space on the disk."},
    SystemMessage{122, "The data area passed to a system call is too small."},
    SystemMessage{123, "The filename, directory name, or volume label syntax is incorrect."},
    SystemMessage{126, "The specified module could not be found."},
    SystemMessage{170, "The requested resource is in use."},
    SystemMessage{183, "Cannot create a file when that file already exists."},
    SystemMessage{206, "The filename or extension is too long."},
    SystemMessage{232, "The pipe is being closed."},
    SystemMessage{267, "The directory name is invalid."},
    SystemMessage{1168, "Element not found."},
    SystemMessage{1223, "The operation was canceled by the user."},
    SystemMessage{1400, "Invalid window handle."},
    SystemMessage{1450, "Insufficient system resources exist to complete the requested service."},
    SystemMessage{5023,
                  "The group or resource is not in the correct state to perform the "
                  "requested operation."},
};

// HRESULTs of COM, late-bound calls and type libraries.
constexpr std::array resultTexts{
    SystemMessage{code(E_UNEXPECTED), "Catastrophic failure"},
    SystemMessage{code(E_NOTIMPL), "Not implemented"},
    SystemMessage{code(E_NOINTERFACE), "No such interface supported"},
    SystemMessage{code(E_POINTER), "Invalid pointer"},
    SystemMessage{code(E_ABORT), "Operation aborted"},
    SystemMessage{code(E_FAIL), "Unspecified error"},
    SystemMessage{code(E_PENDING),
                  "The data necessary to complete this operation is not yet available."},
    SystemMessage{0x80010106, "Cannot change thread mode after it is set."},
    SystemMessage{0x8001010E,
                  "The application called an interface that was marshalled for a "
                  "different thread."},
    SystemMessage{0x80040110, "Class does not support aggregation (or class object is remote)"},
    SystemMessage{0x80040154, "Class not registered"},
    SystemMessage{0x800401F0, "CoInitialize has not been called."},
    SystemMessage{0x80080005, "Server execution failed"},
    SystemMessage{code(DISP_E_UNKNOWNINTERFACE), "Unknown interface."},
    SystemMessage{code(DISP_E_MEMBERNOTFOUND), "Member not found."},
    SystemMessage{code(DISP_E_PARAMNOTFOUND), "Parameter not found."},
    SystemMessage{code(DISP_E_TYPEMISMATCH), "Type mismatch."},
    SystemMessage{code(DISP_E_UNKNOWNNAME), "Unknown name."},
    SystemMessage{code(DISP_E_NONAMEDARGS), "No named arguments."},
    SystemMessage{code(DISP_E_BADVARTYPE), "Bad variable type."},
    SystemMessage{code(DISP_E_EXCEPTION), "Exception occurred."},
    SystemMessage{code(DISP_E_OVERFLOW), "Out of present range."},
    SystemMessage{code(DISP_E_BADINDEX), "Invalid index."},
    SystemMessage{code(DISP_E_UNKNOWNLCID), "Unknown language."},
    SystemMessage{code(DISP_E_ARRAYISLOCKED), "Memory is locked."},
    SystemMessage{code(DISP_E_BADPARAMCOUNT), "Invalid number of parameters."},
    SystemMessage{code(DISP_E_PARAMNOTOPTIONAL), "Parameter not optional."},
    SystemMessage{code(DISP_E_BADCALLEE), "Invalid callee."},
    SystemMessage{code(DISP_E_NOTACOLLECTION), "Does not support a collection."},
    SystemMessage{code(DISP_E_DIVBYZERO), "Division by zero."},
    SystemMessage{code(DISP_E_BUFFERTOOSMALL), "Buffer too small"},
    SystemMessage{code(TYPE_E_ELEMENTNOTFOUND), "Element not found."},
    SystemMessage{code(TYPE_E_CANTLOADLIBRARY), "Error loading type library/DLL."},
};

// Linear search that returns the text of the first entry with the wanted code, or nothing when no
// entry has it; N is deduced, so either table can be passed.
template <std::size_t N>
std::optional<std::string_view> find(const std::array<SystemMessage, N>& table, DWORD wanted) {
  for (const auto& entry : table) {
    if (entry.code == wanted) return entry.text;
  }
  return std::nullopt;
}

// True when the high word is 0x8007, the failure severity with facility 7 that HRESULT_FROM_WIN32
// gives a nonzero error code; 0x80070005 passes with low word 5.
bool isWin32Result(DWORD value) { return (value & 0xFFFF0000u) == 0x80070000u; }

}  // namespace

namespace platform {
std::optional<std::string_view> systemMessageText(DWORD value) {
  // Checking the full value first means an HRESULT listed here wins over any reading of it as a
  // wrapped Win32 code.
  if (auto text = find(resultTexts, value)) return text;
  // Example: 0x80070002 has the Win32 high word, so its low word 2 gives "The system cannot find
  // the file specified."; an unlisted low word returns nothing and does not fall through to the
  // last lookup.
  if (isWin32Result(value)) return find(errorCodeTexts, value & 0xFFFFu);
  // Anything else is taken as a bare error code, so 5 finds "Access is denied." and an HRESULT
  // missing from both tables finds nothing.
  return find(errorCodeTexts, value);
}
}  // namespace platform
