#include "bridge/bridge_state.h"

std::string engineWindowClass;
bool statisticsBusy = false;
bool dialogBusy = false;
