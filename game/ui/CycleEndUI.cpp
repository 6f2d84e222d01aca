/*
 * Turns the CycleEnd state into a timed report. Start gathers the references, the report data and
 * the farm's credit list; OnLevelStateChange writes the headline and calls Show, which resets the
 * screen and schedules ShowReport. That routine fills the row slots, pulses the total and pops the
 * continue button, whose click sets Idle and hides the panel. The delay, the routine and the
 * button's pop are kept in members so that StopReport can end them, and both Show and Hide call
 * it.
 */
#include "game/ui/CycleEndUI.h"

#include "game/ui/CycleEndReportItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/core/CVMasterAudio.h"
#include "game/core/LevelControllerBase.h"
#include "game/economy/CurrencyManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "game/utilities/HelperText.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

void CycleEndUI::Start() {
    if (engine::VerticalLayoutGroup* group = m_VerticalLayoutGroup.Get()) {
        _layoutRect = group->GetGameObject().GetComponent<engine::RectTransform>();
    }
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    if (engine::Button* button = m_ContinueButton.Get()) {
        _continueConnection = button->OnClick.Subscribe([this] { OnContinueButtonClick(); });
    }
    if (m_CycleEndReportData) {
        // Inserting into an unordered_map leaves an existing key untouched, so the map is emptied
        // first to let the asset's entries take effect.
        _plantData.clear();
        _plantData.insert(m_CycleEndReportData->Items().begin(), m_CycleEndReportData->Items().end());
    }
    if (auto* farm = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        // The list is a plain pointer into the farm and cannot tell when the farm is gone. The
        // owner reference is stored beside it for that reason, and ShowReport tests it before each
        // read.
        _countsOwner = farm;
        _creditedTreesType = &farm->CreditedTreesTypeCount();
    }
}

void CycleEndUI::Update() {
    // ShowReport raises the flag when it fills a row and lowers it after that row's 300 ms wait,
    // so outside the rows' phase this returns at once.
    if (!_forceUpdateLayout || !_layoutRect) {
        return;
    }
    if (auto* group = _layoutRect->GetGameObject().GetComponent<engine::VerticalLayoutGroup>()) {
        group->ForceRebuild();
    }
}

void CycleEndUI::OnLevelStateChange(const LevelState* levelState) {
    // States are matched by address, not by content.
    if (levelState != Pelloria::Level::LevelStateCollection::CycleEnd) {
        return;
    }
    if (engine::Label* text = m_Text.Get()) {
        const CurrencyManager* currency = CurrencyManager::Instance.Get();
        const int gain = currency ? currency->TotalCurrencyGainFromCurrentCycle() : 0;
        text->SetText("已收集: <color=#33ECAA><size=+15><sprite=1><space=10rm>" +
                      Corvane::Utilities::Helper::GetRoundUpNumbersAsString(gain));
    }
    Show();
}

void CycleEndUI::SetRowsActive(bool active) {
    for (const auto& row : m_CycleEndReportItems) {
        if (row) {
            row->GetGameObject().SetActive(active);
        }
    }
}

// Ends the report at whichever stage it has reached: still waiting for the delay, inside the
// routine, or popping the button. The handle is emptied so a second call finds nothing to stop.
// The layout flag is lowered here because a routine stopped during a row's wait never gets to the
// line that lowers it.
void CycleEndUI::StopReport() {
    _reportDelay.Kill();
    if (_reportRoutine) {
        StopRoutine(_reportRoutine);
        _reportRoutine = {};
    }
    _continuePop.Kill();
    _forceUpdateLayout = false;
}

void CycleEndUI::Show() {
    UIPanel::Show();
    // A report still running from an earlier show would fill rows over the new one.
    StopReport();
    SetRowsActive(false);
    if (m_TotalMoneyCollectedRect) {
        m_TotalMoneyCollectedRect->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    if (engine::Button* button = m_ContinueButton.Get()) {
        button->GetTransform().SetLocalScale(glm::vec3(0.0f));
        button->SetInteractable(false);
    }
    if (engine::VerticalLayoutGroup* group = m_VerticalLayoutGroup.Get()) {
        group->SetEnabled(true);
    }
    // The delayed call captures an ObjectRef instead of using the raw pointer, so it does nothing
    // if the panel no longer exists when the delay runs out.
    engine::ObjectRef<CycleEndUI> self(this);
    _reportDelay = engine::Tweens::DelayedCall(
                       m_ShowDelay + m_AnimateInDuration + REPORT_START_DELAY,
                       [self] {
                           if (self) {
                               self->_reportRoutine = self->StartRoutine(self->ShowReport());
                           }
                       },
                       true)
                       .SetLink(GetGameObject());
}

void CycleEndUI::Hide() {
    UIPanel::Hide();
    StopReport();
    SetRowsActive(false);
    if (engine::VerticalLayoutGroup* group = m_VerticalLayoutGroup.Get()) {
        group->SetEnabled(false);
    }
    // The panel's group already refuses touches from here on; the button itself is switched off
    // too, so it cannot be clicked again even where it sits outside that group.
    if (engine::Button* button = m_ContinueButton.Get()) {
        button->SetInteractable(false);
    }
}

// Grows the total to 1.1 in 0.2 s, holds 0.4 s, settles to 1 in 0.2 s and holds 0.3 s, which adds
// up to 1.1 s. Without the rectangle a single 1.1 s interval takes its place, so the continue
// button comes at the same moment either way.
engine::Tween CycleEndUI::PopUpAndHoldResponse() {
    engine::Sequence pop = engine::Tweens::Sequence();
    if (engine::RectTransform* rect = m_TotalMoneyCollectedRect.Get()) {
        engine::Transform& total = rect->GetTransform();
        pop.Append(engine::Tweens::LocalScale(total, 1.1f, 0.2f))
            .AppendInterval(0.4f)
            .Append(engine::Tweens::LocalScale(total, 1.0f, 0.2f))
            .AppendInterval(0.3f);
    } else {
        pop.AppendInterval(1.1f);
    }
    return pop.SetLink(GetGameObject());
}

// The routine reads the farm's list by index after every wait instead of holding iterators:
// the list is live, and an Idle meanwhile clears it.
engine::Routine CycleEndUI::ShowReport() {
    // The two counters move apart: i walks the credits, slot walks the rows. With credits A, B and
    // C where B has no report data, A takes slot 0, B is passed over without a wait, and C takes
    // slot 1, so no gap appears in the report.
    std::size_t slot = 0;
    for (std::size_t i = 0;; ++i) {
        // Tested anew on each pass, since the list can shrink during a wait. If it is emptied
        // while i is 2, the size of 0 ends the loop, and the total and the button still follow.
        if (!_countsOwner || _creditedTreesType == nullptr || i >= _creditedTreesType->size()) {
            break;
        }
        const Pelloria::FarmLand::TreeTypeCredit credit = (*_creditedTreesType)[i];
        const auto data = _plantData.find(credit.type);
        if (data == _plantData.end() || slot >= m_CycleEndReportItems.size()) {
            continue; // the report data or the scene lack this type: no row for it
        }
        CycleEndReportItem* row = m_CycleEndReportItems[slot++].Get();
        if (row == nullptr) {
            continue;
        }
        _forceUpdateLayout = true;
        row->GetGameObject().SetActive(true);
        // What was credited, not what the trees are worth: a tree whose money came in over two
        // cycles, or a bundle left from an earlier one, counts for what it paid in this one.
        row->Init(credit.pieces, credit.money, data->second.m_PlantName, data->second.m_PlantIcon);
        co_await engine::Wait::Milliseconds(ROW_INTERVAL_MS);
        _forceUpdateLayout = false;
    }

    co_await PopUpAndHoldResponse();

    if (engine::Button* button = m_ContinueButton.Get()) {
        // The button becomes interactable only once its pop has completed, and the reference
        // guards against the button being destroyed before then.
        engine::ObjectRef<engine::Button> ref(button);
        _continuePop = engine::Tweens::LocalScale(button->GetTransform(), 1.0f, CONTINUE_POP_DURATION)
                           .SetEase(engine::Ease::OutBack)
                           .OnComplete([ref] {
                               if (ref) {
                                   ref->SetInteractable(true);
                               }
                           });
    }
    // Emptied as the last step, so StopReport does not try to stop a routine that has already
    // finished.
    _reportRoutine = {};
}

void CycleEndUI::OnContinueButtonClick() {
    // Without a level controller no state is set, but the click still sounds and the screen still
    // closes.
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        level->SetCurrentLevelState(LevelStateCollectionBase::Idle);
    }
    Corvane::Core::CVMasterAudio::ButtonClick();
    Hide();
}
