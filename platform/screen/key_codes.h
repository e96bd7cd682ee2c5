// Virtual-key codes of GDK key values.
#pragma once

namespace platform::screen {
// 0 for keys without a code.
int virtualKeyOf(unsigned keyval);
}  // namespace platform::screen
