// The browser's and both engines' versions, as getVersionInfo reports them.
#pragma once

#include <string>

class Player_WebWiew;

// " (WebView2 v." + browser version + " ,\n " + first three letters of the
// VLC player's name + " v. " + its version + " ,\n " + the same for mpv + " )".
std::u16string buildVersionText(std::u16string_view browserVersion, Player_WebWiew& vlcPlayer,
                                Player_WebWiew& mpvPlayer);
