/*
 * Defines the program-wide engine name, which starts out empty.
 */
#include "settings/active_engine.h"

std::u16string activeEngineName;
