// The folder of the program file, which holds what the program loads beside itself.
#pragma once

#include <string>

std::string programFolder();
