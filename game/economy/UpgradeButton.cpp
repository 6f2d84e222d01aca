/*
 * Sells one upgrade tier by tier: it keeps the owned tier inside its table, charges the account
 * for the next one and shows whether that one is within reach. Init has to come first, since it
 * binds the table and the store key that the other methods work with. A click passes CanUpgrade,
 * then SetCurrentTierNumber stores and announces the tier, and the debit's currency event leads
 * back to UpdateUI. UpdateUI derives the button's state, and with it the wiggle, from the tier and
 * balance of that moment.
 */
#include "game/economy/UpgradeButton.h"

#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/analytics/AnalyticsController.h"
#include "game/core/CVMasterAudio.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/utilities/HelperText.h"

#include <algorithm>

namespace {
int TierCount(const TierData* data) {
    return data ? static_cast<int>(data->TierDataList.size()) : 0;
}

// A tier index held inside the table (0 for a table without tiers).
int ClampTier(int value, const TierData* data) {
    // With five tiers, 7 becomes 4 and -1 becomes 0. The inner max keeps the upper bound from
    // dropping to -1 on an empty table, as std::clamp needs its bounds in order.
    return std::clamp(value, 0, std::max(TierCount(data) - 1, 0));
}
} // namespace

float UpgradeButton::CurrentValue() const {
    // TierCount is 0 without a table, so this test guards the pointer too. The index cannot be
    // negative, because loading and setting both go through ClampTier.
    if (_currentTier < TierCount(_tierData.get())) {
        return _tierData->TierDataList[static_cast<std::size_t>(_currentTier)].Value;
    }
    return 0;
}

void UpgradeButton::Init(std::shared_ptr<const TierData> tierData, std::string suffix) {
    _tierData = std::move(tierData);
    _suffix = std::move(suffix);
    _dataKey = std::string(CURRENT_TIER_KEY) + _suffix;
    // Loading needs the key to read and the table to clamp against, and the look needs the loaded
    // tier, so this order must hold.
    LoadCurrentTierNumber();
    UpdateUI();
}

void UpgradeButton::LoadCurrentTierNumber() {
    // The game never stores an index outside the table, but a save from a build with a longer
    // table could hold one: it is clamped into this table when loaded.
    _currentTier = ClampTier(engine::Store::Current().GetInt(_dataKey, 0), _tierData.get());
}

void UpgradeButton::SetCurrentTierNumber(int value) {
    _currentTier = ClampTier(value, _tierData.get());
    engine::Store::Current().SetInt(_dataKey, _currentTier);
    // The tier is in memory and in the store by now, so a listener that asks for the current value
    // gets the new one. The event is raised even if clamping left the tier unchanged.
    if (auto* manager = UpgradeManager::Instance.Get()) {
        manager->InvokeOnUpgradeEvent(m_UpgradeType);
    }
}

void UpgradeButton::IncreaseTier(int increaseBy) {
    // Saturating, so a huge step lands on the last tier rather than overflowing.
    const long long target = static_cast<long long>(_currentTier) + increaseBy;
    // The upper bound is one past the last index, and SetCurrentTierNumber takes it down: with
    // five tiers, tier 3 plus 2,000,000,000 gives 5 here and 4 there.
    SetCurrentTierNumber(static_cast<int>(std::clamp<long long>(target, 0, TierCount(_tierData.get()))));
}

bool UpgradeButton::HasNextTier() const {
    return _currentTier + 1 < TierCount(_tierData.get());
}

bool UpgradeButton::CanUpgrade() const {
    const CurrencyManager* currency = CurrencyManager::Instance.Get();
    const int next = _currentTier + 1;
    // The index is checked before the table is read. A balance equal to the price is enough.
    return currency && next < TierCount(_tierData.get()) &&
           currency->TotalCurrencyInAccount() >=
               _tierData->TierDataList[static_cast<std::size_t>(next)].Price;
}

void UpgradeButton::OnButtonClick() {
    // Every click bursts, also one the purchase refuses.
    if (engine::ParticleSystem* burst = m_UpgradeParticleSystem.Get()) {
        burst->Play();
    }
    if (!CanUpgrade()) {
        return;
    }
    SetCurrentTierNumber(_currentTier + 1);
    // _currentTier already names the bought tier, so moving from tier 2 to tier 3 pays the price
    // of entry 3.
    const int price = _tierData->TierDataList[static_cast<std::size_t>(_currentTier)].Price;
    if (auto* currency = CurrencyManager::Instance.Get()) {
        currency->AddCurrencyToAccount(-price);
    }
    if (auto* analytics = Pelloria::Controllers::AnalyticsController::Instance.Get()) {
        analytics->OnUpgradeButtonClicked(static_cast<float>(price), _suffix);
    }
    UpdateUI();
    Corvane::Core::CVMasterAudio::Play(m_UpgradeSFX, 1.0f);
}

void UpgradeButton::OnCurrencyUpdated() {
    UpdateUI();
}

void UpgradeButton::UpdateUI() {
    if (CanUpgrade()) {
        EnableButton();
    } else {
        DisableButton();
    }
    // With five tiers, owning tier 3 shows "4" and the price of entry 4; owning tier 4 makes next
    // 5, outside the table, so the labels read "M" and "MAX".
    const int next = _currentTier + 1;
    const bool hasNext = next < TierCount(_tierData.get());
    if (engine::Label* tier = m_TierText.Get()) {
        tier->SetText(hasNext ? std::to_string(next) : "M");
    }
    if (engine::Label* price = m_PriceText.Get()) {
        price->SetText(hasNext ? "$" + Corvane::Utilities::Helper::GetRoundUpNumbersAsString(
                                           _tierData->TierDataList[static_cast<std::size_t>(next)].Price)
                               : "MAX");
    }
}

void UpgradeButton::EnableButton() {
    if (engine::Button* button = m_Button.Get()) {
        button->SetInteractable(true);
    }
    // UpdateUI gets here on each balance change while the next tier is affordable, so a running
    // wiggle is left alone instead of starting over. The button is made interactable first because
    // the animation refuses to start otherwise.
    if (!_sequence.IsActive()) {
        StartAvailableGestureAnimation();
    }
}

void UpgradeButton::DisableButton() {
    if (engine::Button* button = m_Button.Get()) {
        button->SetInteractable(false);
    }
    KillGestureAnimationSequence();
}

void UpgradeButton::StartAvailableGestureAnimation() {
    const engine::Button* button = m_Button.Get();
    // Checked again at every repeat, since OnComplete calls this method anew.
    if (!button || !button->Interactable() || !engine::TweenManager::Current()) {
        return;
    }
    KillGestureAnimationSequence();
    // Rest, a wiggle about the screen axis (+, −, +, back to 0), rest; then again, for as long
    // as the button stays interactable. The transform shortcuts end the wiggle with the object.
    engine::Transform& transform = GetTransform();
    const float angle = _rotationForGestureAnim;
    const float step = _durationForGestureAnim;
    _sequence = engine::Tweens::Sequence();
    // One round's closing rest meets the next round's opening rest, so 1.2 s lie between wiggles
    // of 4 × 0.12 = 0.48 s.
    _sequence.AppendInterval(_intervalBetweenGestureAnim)
        .Append(engine::Tweens::Rotate(transform, {0, 0, angle}, step))
        .Append(engine::Tweens::Rotate(transform, {0, 0, -angle}, step))
        .Append(engine::Tweens::Rotate(transform, {0, 0, angle}, step))
        .Append(engine::Tweens::Rotate(transform, {0, 0, 0}, step))
        .AppendInterval(_intervalBetweenGestureAnim)
        .OnComplete([this] { StartAvailableGestureAnimation(); });
}

void UpgradeButton::KillGestureAnimationSequence() {
    _sequence.Kill(false);
    // A wiggle stopped midway would leave the button tilted, so it goes back to the identity
    // rotation.
    GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
}

void UpgradeButton::ClearData() {
    engine::Store& store = engine::Store::Current();
    if (store.HasKey(_dataKey)) {
        store.DeleteKey(_dataKey);
    }
}

void UpgradeButton::Start() {
    if (engine::Button* button = m_Button.Get()) {
        _clickConnection = button->OnClick.Subscribe([this] { OnButtonClick(); });
    }
    // The currency manager registers itself in Awake, which is why the subscription waits for
    // Start.
    if (auto* currency = CurrencyManager::Instance.Get()) {
        _currencyConnection = currency->OnCurrencyUpdated.Subscribe([this] { OnCurrencyUpdated(); });
    }
}
