/*
 * Polls the first touch each frame and asks the level to start when it lies high enough on the
 * screen. A finger held there repeats the request every frame.
 */
#include "game/controllers/InputController.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/LevelControllerBase.h"

namespace Pelloria::Controllers {

void InputController::Start() {
    _mainCam = engine::Camera::Main();
}

void InputController::Update() {
    if (engine::Input::TouchCount() == 0 || !_mainCam) {
        return;
    }
    const glm::vec2 screen = engine::Input::GetTouch(0).position;
    const glm::vec3 viewport = _mainCam->ScreenToViewportPoint({screen, 0.0f});
    // Strictly above: a touch at exactly 0.25 doesn't start play.
    if (viewport.y > START_ABOVE_VIEWPORT_Y) {
        if (Corvane::Core::LevelControllerBase* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
            level->SetCurrentLevelState(Corvane::Core::LevelStateCollectionBase::Started);
        }
    }
}

} // namespace Pelloria::Controllers
