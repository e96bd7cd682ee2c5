// What engine calls give back, checked in one place per engine
// (player/mpv/mpv_check.h, player/vlc/vlc_check.h): a call that failed is
// logged with its name and the engine's own text for the failure. Each check
// gives back what it was handed, so that the call site keeps its own handling
// of the failure.
#pragma once

#include <string_view>

// How a failure is logged: as a warning, or, when the call only answers
// "nothing now" (no media loaded yet, a stream without that value), as a
// debug message, seen with G_MESSAGES_DEBUG=zelvo-player.
enum class EngineFailure { unexpected, ordinary };

// One line "<call> <subject> failed: <reason>" at the level kind asks for.
void logEngineFailure(EngineFailure kind, std::string_view call, std::string_view subject,
                      std::string_view reason);
