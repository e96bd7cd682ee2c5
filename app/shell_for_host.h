// The shell as the host object reaches it.
#pragma once

#include "bridge/shell_access.h"

// The one instance, over the shell's own state; it lives for the whole run.
ShellAccess& shellForHost();
