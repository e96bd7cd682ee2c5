// VLC as one of the program's engines, for the engine registry.
#pragma once

#include "player/common/engine_description.h"

const EngineDescription& vlcEngine();
