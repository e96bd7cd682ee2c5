// The per-user folder of the program: the local application-data folder
// followed by "/zelvo-32". It holds the settings file and is the browser's
// user-data folder.
#pragma once

#include <string>

// Empty when the local application-data folder cannot be found.
std::u16string appDataFolder();
