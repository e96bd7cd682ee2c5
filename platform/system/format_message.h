// FormatMessageA / FormatMessageW over the layer's own table of system
// message texts. Only messages from the system are served; inserts never
// occur in those texts, so FORMAT_MESSAGE_IGNORE_INSERTS changes nothing.
#pragma once

#include <cstdarg>

#include "platform/abi/wide_char.h"
#include "platform/abi/win_types.h"

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;
constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x000000FF;

constexpr DWORD LANG_NEUTRAL = 0x00;
constexpr DWORD SUBLANG_DEFAULT = 0x01;
constexpr DWORD MAKELANGID(DWORD primary, DWORD sub) { return (sub << 10) | primary; }

// Writes the message text of messageId, ending with CR LF as the system's
// texts do (none with FORMAT_MESSAGE_MAX_WIDTH_MASK), and returns its length
// without the terminating zero. Returns 0 and writes nothing when the table
// has no text, the source is not the system, or the buffer is too small.
// With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really a char** (WCHAR**)
// that receives memory to be freed with LocalFree. Every language gets the
// table's one (English) text.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     char* buffer, DWORD size, va_list* arguments);
DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                     WCHAR* buffer, DWORD size, va_list* arguments);
