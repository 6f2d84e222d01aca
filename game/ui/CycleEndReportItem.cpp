/*
 * Writes one row's values into its widgets and starts the pop that brings the row in. The caller
 * supplies finished numbers and text; nothing is looked up here. Each widget reference is checked
 * by itself, so a row that lacks one still fills the others.
 */
#include "game/ui/CycleEndReportItem.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/utilities/HelperText.h"

void CycleEndReportItem::Init(int amountCollected, int totalMoneyGain, const std::string& title,
                              const std::string& icon) {
    SetupUI(amountCollected, totalMoneyGain, title, icon);
}

void CycleEndReportItem::SetupUI(int amountCollected, int totalMoneyGain, const std::string& title,
                                 const std::string& icon) {
    if (engine::Label* amount = m_AmountCollectedText.Get()) {
        amount->SetText("+" + std::to_string(amountCollected));
    }
    if (engine::Label* gain = m_TotalMoneyGainText.Get()) {
        gain->SetText("<voffset=-4rm><size=+8><sprite=1></size></voffset><space=10rm>" +
                      Corvane::Utilities::Helper::GetRoundUpNumbersAsString(totalMoneyGain));
    }
    if (engine::Label* titleText = m_TitleText.Get()) {
        titleText->SetText(title);
    }
    if (engine::Image* plantIcon = m_PlantIcon.Get()) {
        plantIcon->Sprite = icon;
    }
    // A pop left from an earlier fill is killed first, so two tweens never drive the same scale.
    // The scale then goes to 0 before the new tween starts, because a reused row may still stand
    // at 1 and would have nothing to grow from.
    _popTween.Kill();
    if (engine::RectTransform* rect = m_ReportItemRect.Get()) {
        engine::Transform& row = rect->GetTransform();
        row.SetLocalScale(glm::vec3(0.0f));
        _popTween = engine::Tweens::LocalScale(row, 1.0f, POP_DURATION).SetEase(engine::Ease::OutBack);
    }
}
