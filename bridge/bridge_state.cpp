#include "bridge/bridge_state.h"

bool statisticsBusy = false;
bool dialogBusy = false;
