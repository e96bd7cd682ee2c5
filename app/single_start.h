// One program per user and data folder (desktop/single_instance.h): a later
// start hands its request to the running program and ends.
#pragma once

#include <string>

#include "desktop/single_instance.h"

// Claims the data folder for this program, or hands address (empty: none) to
// the program that holds it. Gives -1 when this program is to run, else its
// exit code: 0 when the running program took the request, 1 when it did not
// answer. The running program's requests go to onRequest on the window
// thread, with the window brought forward first.
int claimSingleStart(const std::string& address, desktop::SingleInstance::Request onRequest);

// Lets the data folder go; call when the program has written its settings.
void endSingleStart();
