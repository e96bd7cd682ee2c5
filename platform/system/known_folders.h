// Known folders: the per-user folders the program asks for by identifier.
// Here the local application-data folder is the XDG data folder:
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
#pragma once

#include "platform/abi/guid.h"
#include "platform/abi/hresult.h"
#include "platform/abi/wide_char.h"
#include "platform/abi/win_types.h"

using KNOWNFOLDERID = GUID;
using REFKNOWNFOLDERID = const KNOWNFOLDERID&;
using HANDLE = void*;

// {F1B32785-6FBA-4FCF-9D55-7B8E7F157091}
inline constexpr KNOWNFOLDERID FOLDERID_LocalAppData = {
    0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};

// On success *path receives the folder (no trailing "/"), to be freed with
// CoTaskMemFree. Fails with E_INVALIDARG for a null path or an unknown
// folder (then *path is null), and with HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)
// when neither $XDG_DATA_HOME nor $HOME names a folder. Flags and token are
// not used.
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID folderId, DWORD flags, HANDLE token, PWSTR* path);
