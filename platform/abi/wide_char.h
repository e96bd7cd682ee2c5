// Wide (UTF-16) character types of the layer's wide-text calls.
#pragma once

using WCHAR = char16_t;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
