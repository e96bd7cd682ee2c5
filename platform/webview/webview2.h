// The browser interfaces the shell uses, with the loader function, the
// options class and Callback for handler objects.
#pragma once

#include "platform/webview/callback.h"
#include "platform/webview/environment_options.h"
#include "platform/webview/webview2_environment.h"
#include "platform/webview/webview2_event_args.h"
