#include "game/core/GameController.h"
