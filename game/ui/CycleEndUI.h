#pragma once
// CycleEndUI: the screen that closes a cycle. At CycleEnd it shows the money gained in the
// cycle, then builds the report row by row — one row per tree type harvested in the cycle, in
// the order the farm first counted them — pops the total and offers the continue button, which
// starts the next cycle (Idle) and hides the screen.
//
// Timing: the rows begin 0.2 s after the panel's show animation (a delayed call on unscaled
// time), follow each other every 300 wall-clock milliseconds, and pop on the game's scaled
// time; the total pops for 1.1 s and the continue button for 0.3 s before it can be touched.
//
// The rows are what the cycle credited per tree type, the farm's own list
// (FarmLandManager::CreditedTreesTypeCount), read live: the farm clears it at every Idle. A type without a
// row slot left, or without an entry in the report data, gets no row.
//
// Owns: the report rows it builds.
// Listens to: the level state (CycleEnd), its continue button's OnClick; reads FarmLandManager's
//   credits.
// Raises: Idle on the level controller when continued.
#include "engine/core/Object.h"
#include "engine/events/Connection.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include "game/core/LevelState.h"
#include "game/farm_land/Fwd.h"
#include "game/farm_land/PlantDataItem.h"
#include "game/farm_land/TreeEnums.h"
#include "game/ui/CycleEndReportData.h"
#include "game/ui/Fwd.h"
#include "game/ui/UIPanel.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CycleEndUI final : public CVF::UI::UIPanel {
public:
    static constexpr float REPORT_START_DELAY = 0.2f;    // seconds after the show animation, unscaled
    static constexpr long long ROW_INTERVAL_MS = 300;    // wall-clock milliseconds per row
    static constexpr float CONTINUE_POP_DURATION = 0.3f; // seconds, scaled time

    engine::ObjectRef<engine::Button> m_ContinueButton;
    engine::ObjectRef<engine::Label> m_Text;                                  // the collected-money headline
    engine::ObjectRef<engine::RectTransform> m_TotalMoneyCollectedRect;       // pops after the rows
    std::vector<engine::ObjectRef<CycleEndReportItem>> m_CycleEndReportItems; // row slots, from the first
    std::shared_ptr<const CycleEndReportData> m_CycleEndReportData;
    engine::ObjectRef<engine::VerticalLayoutGroup> m_VerticalLayoutGroup;

    // Finds the layout rectangle, follows the level state, binds the continue button and takes
    // the report data and the farm's per-type counts.
    void Start() override;
    // While the rows pop, lays them out again every frame.
    void Update() override;

    // Base show, then every row off, the total and the continue button at scale 0 and the
    // button not interactable; the report starts after the show animation plus 0.2 s.
    void Show() override;
    // Base hide, then every row off, the layout group disabled and the continue button not
    // interactable.
    void Hide() override;

    void OnContinueButtonClick();
    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    engine::Routine ShowReport();
    void StopReport();
    engine::Tween PopUpAndHoldResponse();
    void SetRowsActive(bool active);

    std::unordered_map<Pelloria::FarmLand::TreeType, PlantDataItem> _plantData;
    // The farm's live list, shared by reference; read only while its owner lives.
    const std::vector<Pelloria::FarmLand::TreeTypeCredit>* _creditedTreesType = nullptr;
    engine::ObjectRef<Pelloria::FarmLand::FarmLandManager> _countsOwner;
    engine::ObjectRef<engine::RectTransform> _layoutRect;
    bool _forceUpdateLayout = false;

    engine::Tween _reportDelay;
    engine::RoutineHandle _reportRoutine;
    engine::Tween _continuePop;
    engine::ScopedConnection _levelStateConnection;
    engine::ScopedConnection _continueConnection;
};
