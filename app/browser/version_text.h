// The browser's and the engines' versions, as getVersionInfo reports them.
#pragma once

#include <string>

class Players;

// " (WebView2 v." + browser version + then, for each engine in the
// registry's order (VLC, mpv), " ,\n " + its label + " v. " + its main
// player's version; then " )".
std::u16string buildVersionText(std::u16string_view browserVersion, const Players& players);
