// The message text of an HRESULT as COM error objects give it: the system's
// text without its line end, else "IDispatch error #<n>" for the range of
// dispatch-defined codes, else "Unknown error 0x<code>".
#pragma once

#include <string>

#include "platform/abi/hresult.h"

std::string comErrorText(HRESULT hr);
