// The browser interfaces the shell uses, with the loader function, the
// options class and Callback for handler objects.
#pragma once

#include "platform/webview/interface/callback.h"
#include "platform/webview/interface/environment_options.h"
#include "platform/webview/interface/webview2_environment.h"
#include "platform/webview/interface/webview2_event_args.h"
