// What the desktop's media controls read of an mpv player. Without a file
// loaded mpv has no path or title: an ordinary answer, read as empty.
#include "player/mpv/mpv_player.h"

std::string MPVPlayer::mediaAddress() { return readText("path").value_or(""); }

std::string MPVPlayer::mediaTitle() { return readText("media-title").value_or(""); }

// mpv's state word can read "playing" while it is paused (a cache that fills
// up meanwhile reports so); its pause flag says what the engine does.
bool MPVPlayer::enginePaused() { return readFlag("pause").value_or(false); }
