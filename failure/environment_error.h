// The box shown when the browser environment cannot be created; the program
// then exits with the same HRESULT.
#pragma once

#include "platform/abi/hresult.h"

// Text "WebView2 initialization Error : " + the message text of hr; caption
// hr in unsigned decimal, a blank and the message text; an error icon and an
// OK button, no owner. Returns when the box is closed.
void showEnvironmentError(HRESULT hr);
