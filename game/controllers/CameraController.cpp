/*
 * Swaps the higher priority between the start and gameplay cameras: Start subscribes to the
 * level's state changes, and LevelStateChanged passes the live and standby values to SetPriorities
 * in the matching order.
 */
#include "game/controllers/CameraController.h"

#include "engine/render/VirtualCamera.h"
#include "game/core/LevelControllerBase.h"

namespace Pelloria::Controllers {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Level::LevelStateCollection;

void CameraController::Start() {
    if (Corvane::Core::LevelControllerBase* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* state) { LevelStateChanged(state); });
    }
    // Set directly instead of waiting for an event, so the start view is live even without a level
    // controller or before a state change is raised.
    SetPriorities(LIVE_PRIORITY, STANDBY_PRIORITY);
}

void CameraController::LevelStateChanged(const Corvane::Core::LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle || levelState == LevelStateCollection::CycleEnd) {
        SetPriorities(LIVE_PRIORITY, STANDBY_PRIORITY);
    } else if (levelState == LevelStateCollectionBase::Started) {
        SetPriorities(STANDBY_PRIORITY, LIVE_PRIORITY);
    }
}

void CameraController::SetPriorities(int start, int gamePlay) {
    if (m_StartCamera) {
        m_StartCamera->Priority = start;
    }
    if (m_GamePlayCamera) {
        m_GamePlayCamera->Priority = gamePlay;
    }
}

} // namespace Pelloria::Controllers
