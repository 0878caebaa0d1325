#pragma once
// The game's door to the framework lives with the bridge.
#include "game/gameplay/bridge/CoreService.h"
