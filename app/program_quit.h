// The one way the program is asked to end from inside: the page's quitApp
// and the desktop's Quit both come here. Window thread only.
#pragma once

// The main player's window is closed (the settings are written as it goes)
// and the message loop is told to end.
void quitProgram();
