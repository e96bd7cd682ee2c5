// HRESULT: the 32-bit result code of COM-style calls. Negative values are
// failures; the constants carry the numbers the program is written against.
#pragma once

#include <cstdint>

#include "platform/abi/win_types.h"

using HRESULT = std::int32_t;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

namespace platform {
// Written as the unsigned numbers they are known by, stored as HRESULT.
constexpr HRESULT hresult(std::uint32_t value) { return static_cast<HRESULT>(value); }
}  // namespace platform

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

constexpr HRESULT E_UNEXPECTED = platform::hresult(0x8000FFFF);
constexpr HRESULT E_NOTIMPL = platform::hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = platform::hresult(0x80004002);
constexpr HRESULT E_POINTER = platform::hresult(0x80004003);
constexpr HRESULT E_ABORT = platform::hresult(0x80004004);
constexpr HRESULT E_FAIL = platform::hresult(0x80004005);
constexpr HRESULT E_PENDING = platform::hresult(0x8000000A);
constexpr HRESULT E_ACCESSDENIED = platform::hresult(0x80070005);
constexpr HRESULT E_HANDLE = platform::hresult(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = platform::hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = platform::hresult(0x80070057);

// Failures of late-bound calls (IDispatch).
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = platform::hresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = platform::hresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = platform::hresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = platform::hresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = platform::hresult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = platform::hresult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = platform::hresult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = platform::hresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = platform::hresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = platform::hresult(0x8002000B);
constexpr HRESULT DISP_E_UNKNOWNLCID = platform::hresult(0x8002000C);
constexpr HRESULT DISP_E_ARRAYISLOCKED = platform::hresult(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = platform::hresult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = platform::hresult(0x8002000F);
constexpr HRESULT DISP_E_BADCALLEE = platform::hresult(0x80020010);
constexpr HRESULT DISP_E_NOTACOLLECTION = platform::hresult(0x80020011);
constexpr HRESULT DISP_E_DIVBYZERO = platform::hresult(0x80020012);
constexpr HRESULT DISP_E_BUFFERTOOSMALL = platform::hresult(0x80020013);

// Failures of type libraries and type information.
// "Old format or invalid type library": a file that is not a valid description.
constexpr HRESULT TYPE_E_UNSUPFORMAT = platform::hresult(0x80028019);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = platform::hresult(0x8002802B);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = platform::hresult(0x80029C4A);

constexpr std::uint32_t FACILITY_WIN32 = 7;
// Set in an HRESULT that carries an NT status value.
constexpr std::uint32_t FACILITY_NT_BIT = 0x10000000;

// A system error code as an HRESULT of the Win32 facility; 0 stays S_OK.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  if (static_cast<HRESULT>(error) <= 0) return static_cast<HRESULT>(error);
  return platform::hresult((error & 0xFFFFu) | (FACILITY_WIN32 << 16) | 0x80000000u);
}

using NTSTATUS = std::int32_t;

constexpr HRESULT HRESULT_FROM_NT(NTSTATUS status) {
  return platform::hresult(static_cast<std::uint32_t>(status) | FACILITY_NT_BIT);
}
