#pragma once
// Screens: the level scene's screens beyond the HUD — the cycle-end report, the level-completed
// reward, the settings icon and screen with its two switches, the play button and the level-start
// hint over the joystick. Each is laid out from game.json's "screens" section.
#include "app/LevelScene.h"

namespace engine {
class Joystick;
}

namespace harvest {

// Composes the screens into the active scene; `joystick` is the HUD's, which the hint watches.
void ComposeScreens(const SceneAssets& assets, engine::Joystick* joystick);

} // namespace harvest
