// SIGTERM, SIGINT and SIGHUP (logout, systemctl stop, Ctrl+C in a terminal)
// end the program as closing its window does: the settings are written, the
// engines stop, the exit code is 0. A second one while that runs ends the
// process at once. Window thread only.
#pragma once

// Call before the message loop runs; the signals are handled by the default
// main context, which the message loop iterates.
void endOnQuitSignals();
