/*
 * Derives one of three states from the upgrade button and paints the card from it. LateUpdate
 * works the state out once, so the card, price, lock and coin agree within a frame, and each of
 * these parts is optional.
 */
#include "game/ui/UpgradeCardLook.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include "game/economy/UpgradeButton.h"

UpgradeCardState UpgradeCardLook::State() const {
    const UpgradeButton* upgrade = m_Upgrade.Get();
    // A missing button counts as maxed, so neither lock nor coin shows. The next tier is checked
    // first, so affordability is asked only when there is something to buy.
    if (!upgrade || !upgrade->HasNextTier()) {
        return UpgradeCardState::Maxed;
    }
    return upgrade->CanUpgrade() ? UpgradeCardState::Affordable : UpgradeCardState::TooExpensive;
}

void UpgradeCardLook::LateUpdate() {
    const UpgradeCardState state = State();
    if (engine::Image* card = m_Card.Get()) {
        card->Color = state == UpgradeCardState::Affordable     ? m_AffordableColor
                      : state == UpgradeCardState::TooExpensive ? m_ExpensiveColor
                                                                : m_MaxedColor;
    }
    if (engine::Label* price = m_Price.Get()) {
        price->Color = state == UpgradeCardState::TooExpensive ? m_ExpensivePriceColor : m_PriceColor;
    }
    // ActiveSelf is compared first so that SetActive runs on a change of state, not every frame.
    if (engine::GameObject* lock = m_Lock.Get();
        lock && lock->ActiveSelf() != (state == UpgradeCardState::TooExpensive)) {
        lock->SetActive(state == UpgradeCardState::TooExpensive);
    }
    if (engine::GameObject* coin = m_Coin.Get();
        coin && coin->ActiveSelf() != (state != UpgradeCardState::Maxed)) {
        coin->SetActive(state != UpgradeCardState::Maxed);
    }
}
