// On-screen message boxes and file dialogs, run modally on the window thread.
#pragma once

namespace platform::screen {
void installDialogPresenters();
}  // namespace platform::screen
