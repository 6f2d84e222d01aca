#pragma once
// Forward declarations of the user interface (panels, buttons, the HUD and the screens), for
// headers that only pass pointers around.
class CountUpLabel;
class CurrencyUI;
class CustomToggleButton;
class CycleEndReportItem;
class CycleEndUI;
class LevelCompletedUI;
class LevelProgressionUI;
class LevelStartTutorialUI;
class PlayButtonUI;
class SettingIconUI;
class SettingUI;
class SwappingButtonsUIManager;
class UpgradeUI;
class WaterTankUI;
namespace CVF::UI {
class CVButton;
class UIPanel;
} // namespace CVF::UI
