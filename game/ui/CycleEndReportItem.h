#pragma once
// CycleEndReportItem: one row of the cycle-end report — the plant's icon and name, how many
// pieces were collected ("+12") and the money they brought. Filling a row pops it in from
// nothing over 0.3 s of game time.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"

#include <string>

class CycleEndReportItem : public engine::Component {
public:
    static constexpr float POP_DURATION = 0.3f; // seconds, scaled time

    engine::ObjectRef<engine::RectTransform> m_ReportItemRect; // pops in
    engine::ObjectRef<engine::Label> m_AmountCollectedText;
    engine::ObjectRef<engine::Label> m_TotalMoneyGainText;
    engine::ObjectRef<engine::Label> m_TitleText;
    engine::ObjectRef<engine::Image> m_PlantIcon;

    // Fills the row and pops it in.
    void Init(int amountCollected, int totalMoneyGain, const std::string& title, const std::string& icon);

private:
    void SetupUI(int amountCollected, int totalMoneyGain, const std::string& title, const std::string& icon);

    engine::Tween _popTween;
};
