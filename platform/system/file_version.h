// Version information of a program file. The version resource is a
// VS_FIXEDFILEINFO placed in the ELF section ".zelvo_version" of the file at
// build time (cmake/version_resource.cmake) and read back from the file.
#pragma once

#include "platform/abi/win_types.h"

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VFT_APP = 0x00000001;

inline constexpr const char* versionResourceSection = ".zelvo_version";

struct VS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;  // major << 16 | minor
  DWORD dwFileVersionLS;  // build << 16 | revision
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};

// Size of the file's version resource; 0 when it has none. *handle, when
// given, is set to 0.
DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle);

// Copies the version resource (at most size bytes) into data; FALSE when
// the file has none or size is too small to hold its fixed information.
BOOL GetFileVersionInfoA(const char* path, DWORD handle, DWORD size, void* data);

// Only the root sub-block "\" exists: it gives the VS_FIXEDFILEINFO inside
// the block. FALSE for any other sub-block or a block without a valid one.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length);
