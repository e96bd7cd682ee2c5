// The tests' thread as the window thread: it runs the default GLib main
// context, where players schedule work for the window thread (the attempts to
// open a lost stream again), while it waits.
#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// waitUntil that runs the main context's due work between the checks.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Runs the main context's work for the given time: for checking that
// something scheduled does not happen.
void pumpFor(std::chrono::milliseconds duration);

}  // namespace testing_support
