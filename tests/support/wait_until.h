// Waiting for what another thread (an engine, a posted task) brings about:
// the condition is checked every few milliseconds until it holds or the
// time is up, never a fixed sleep that hopes it was long enough.
#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// True as soon as condition() holds; false when it still does not once
// timeout has passed. The condition is checked a last time at the end.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace testing_support
