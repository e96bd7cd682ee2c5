// Values the host object's methods share across calls, each once per program.
// Window thread only.
#pragma once

// Set while getStatistics assembles its text; a nested call answers "Busy".
extern bool statisticsBusy;
// Set while a file dialog is open; a second dialog is refused.
extern bool dialogBusy;
