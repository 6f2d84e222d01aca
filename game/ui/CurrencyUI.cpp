/*
 * Keeps the HUD's balance text, the width of the pill behind it and the panel's visibility up to
 * date. Visibility follows the level state through a subscription made in Start, while the text
 * changes only when UpdateText is called; that call reads the balance afresh and then starts the
 * resize.
 */
#include "game/ui/CurrencyUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelControllerBase.h"
#include "game/economy/CurrencyManager.h"
#include "game/utilities/HelperText.h"

using Corvane::Core::LevelState;
using Corvane::Core::LevelStateCollectionBase;

void CurrencyUI::Awake() {
    UIPanel::Awake();
    Instance = this;
}

void CurrencyUI::OnDestroy() {
    // Another panel may have taken Instance in its own Awake; only the current holder clears it.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void CurrencyUI::Start() {
    if (auto* level = Corvane::Core::LevelControllerBase::Instance.Get()) {
        _levelStateConnection = level->OnLevelStateChange.Subscribe(
            [this](const LevelState* state) { OnLevelStateChange(state); });
    }
    Show();
    UpdateText();
}

void CurrencyUI::OnLevelStateChange(const LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Idle) {
        // States are compared by address, so each one is a single shared object. A state not named
        // here leaves the panel as it is.
        Show();
    } else if (levelState == Pelloria::Level::LevelStateCollection::CycleEnd ||
               levelState == LevelStateCollectionBase::Completed) {
        Hide();
    }
}

void CurrencyUI::UpdateText() {
    engine::Label* text = m_TotalCurrencyText.Get();
    if (!text) {
        return;
    }
    const CurrencyManager* currency = CurrencyManager::Instance.Get();
    // Without a currency manager the balance is written as 0.
    const int balance = currency ? currency->TotalCurrencyInAccount() : 0;
    text->SetText("$" + Corvane::Utilities::Helper::GetRoundUpNumbersAsString(balance));
    ResizeContainer();
}

void CurrencyUI::ResizeContainer() {
    engine::RectTransform* container = m_LabelContainer.Get();
    const engine::Label* text = m_TotalCurrencyText.Get();
    if (!container || !text) {
        return;
    }
    // Only the width follows the text: a preferred width of 80 with an offset of 20 gives 100, and
    // the height stays.
    const glm::vec2 size{text->PreferredWidth() + m_Offset, container->SizeDelta.y};
    // Two resizes would both write SizeDelta, so the old one stops first and the new one carries
    // on from the width reached.
    _sizeTween.Kill();
    engine::ObjectRef<engine::RectTransform> target = container;
    _sizeTween = engine::Tweens::To([target] { return target ? target->SizeDelta : glm::vec2(0.0f); },
                                    [target](glm::vec2 v) {
                                        if (target) {
                                            target->SizeDelta = v;
                                        }
                                    },
                                    size, RESIZE_DURATION)
                     .SetLink(container->GetGameObject());
}
