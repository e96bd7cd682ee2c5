// The view's one browser key: Ctrl+Shift+I opens the developer tools. It
// works only while the settings allow both browser keys and developer tools.
// F12, which browsers also give the developer tools, is left to the window
// around the view.
#pragma once

// keyval and modifiers as GDK reports a key press.
bool opensDevTools(bool acceleratorKeys, bool devTools, unsigned keyval, unsigned modifiers);
