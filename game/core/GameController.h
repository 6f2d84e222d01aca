#pragma once
// GameController: the game's permanent controller; everything it does is GameControllerBase's.
//
// Owns: what GameControllerBase owns.
// Listens to: nothing.
// Raises: nothing.
#include "game/core/GameControllerBase.h"

namespace Pelloria::Controllers {

class GameController : public Corvane::Core::GameControllerBase {};

} // namespace Pelloria::Controllers
