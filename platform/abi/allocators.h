// The allocators whose memory crosses the layer: strings a call allocates
// for its caller are freed by the caller with the matching call below.
#pragma once

#include <cstddef>

// Memory of COM-style calls (SHGetKnownFolderPath's path, ...).
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* memory);

// Memory of kernel calls that allocate for their caller (FormatMessage with
// FORMAT_MESSAGE_ALLOCATE_BUFFER). Returns null once the memory is freed.
using HLOCAL = void*;
HLOCAL LocalAlloc(unsigned flags, std::size_t size);
HLOCAL LocalFree(HLOCAL memory);

constexpr unsigned LMEM_FIXED = 0x0000;
constexpr unsigned LMEM_ZEROINIT = 0x0040;
