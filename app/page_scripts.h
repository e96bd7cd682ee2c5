// The two ways other threads hand work to the window thread, both carried by
// WM_APP to the main window.
#pragma once

#include <functional>
#include <string>

#include "platform/window/window_messages.h"

// Queues a page script; every script posted runs once, in the order posted.
// Callable from any thread; the caller then sleeps 20 ms.
void postPageScript(std::u16string script);

// postPageScript without the caller's pause.
void queuePageScript(std::u16string script);

// Runs work once on the window thread, later. Callable from any thread.
void runOnWindowThread(std::function<void()> work);

// Window thread: runs one script in the page now; while there is no browser
// it is dropped, and says so.
void runPageScript(const std::u16string& script);

// The window thread's side of WM_APP: runs the queued scripts in the page
// (dropped while there is no browser), then the posted work item if any.
LRESULT receivePostedWork(WPARAM wParam);
