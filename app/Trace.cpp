/*
 * Turns game events into JSON lines, all built in one shared buffer: Begin opens the object, the
 * handler appends its fields, and Finish closes and writes it. Attach connects the handlers to the
 * live scene's objects whenever BeginFrame finds a new controller or a pending request. Tool
 * offers are polled after the frame instead, by comparing the button with what was seen last time.
 */
#include "app/Trace.h"

#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/LevelController.h"
#include "game/core/LevelControllerBase.h"
#include "game/core/LevelDataManagerBase.h"
#include "game/core/LevelState.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/Trees.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/UpgradeUI.h"

#include <iterator>

namespace harvest {

using Pelloria::Controllers::ArmType;
using Pelloria::FarmLand::TreeState;

// The names go into the JSON unescaped, so they must stay free of quotes and backslashes. The
// final return catches a value outside the listed enumerators.
const char* ToString(ArmType armType) {
    switch (armType) {
    case ArmType::None:
        return "None";
    case ArmType::SawBlade:
        return "SawBlade";
    case ArmType::WaterPipe:
        return "WaterPipe";
    case ArmType::VacuumPipe:
        return "VacuumPipe";
    }
    return "Unknown";
}

const char* ToString(TreeState state) {
    switch (state) {
    case TreeState::NotGrown:
        return "NotGrown";
    case TreeState::Growing:
        return "Growing";
    case TreeState::FullyGrown:
        return "FullyGrown";
    case TreeState::Chopped:
        return "Chopped";
    case TreeState::CollectedMoney:
        return "CollectedMoney";
    }
    return "Unknown";
}

const char* UpgradeSuffix(UpgradeType upgradeType) {
    switch (upgradeType) {
    case UpgradeType::Length:
        return "LENGTH";
    case UpgradeType::Size:
        return "SIZE";
    case UpgradeType::Energy:
        return "ENERGY";
    case UpgradeType::None:
        break;
    }
    return "NONE";
}

std::unique_ptr<Trace> Trace::Open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (error) {
            *error = fmt::format("cannot write the trace file '{}'", path);
        }
        return nullptr;
    }
    auto trace = std::make_unique<Trace>(file);
    // The constructor leaves this false, so the destructor closes only a file opened here and
    // merely flushes one passed in by the caller.
    trace->_ownsFile = true;
    return trace;
}

Trace::Trace(std::FILE* out) : _out(out) {}

Trace::~Trace() {
    // Dropped before the file closes, so no handler can write to a closed file.
    _connections.clear();
    if (_out) {
        std::fflush(_out);
        if (_ownsFile) {
            std::fclose(_out);
        }
    }
}

void Trace::BeginFrame() {
    auto* controller = Corvane::Core::LevelControllerBase::Instance.Get();
    // A pending request attaches again even to the same controller, and it stays set through
    // frames that have no controller.
    if (controller && (_pending || _following.Get() != controller)) {
        Attach();
    }
}

void Trace::Attach() {
    // The old subscriptions go first; attaching twice to one scene would otherwise write each
    // event twice.
    _connections.clear();
    _pending = false;
    ++_scenes;

    auto* controller = Corvane::Core::LevelControllerBase::Instance.Get();
    _following = controller;
    Begin("scene");
    fmt::format_to(std::back_inserter(_line), ",\"scene\":{},\"level\":{},\"cycle\":{}", _scenes,
                   engine::Store::Current().GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_NO, 1),
                   engine::Store::Current().GetInt(Pelloria::Level::LevelController::CycleNumber, 1));
    Finish();

    if (controller) {
        _connections.emplace_back(controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* s) { OnLevelState(s); }));
    }
    if (auto* farm = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        // The index advances for every block, tree or not: with blocks tree, other, tree the trees
        // are numbered 0 and 2. The lambda copies it, so each tree keeps its own number.
        int index = 0;
        for (auto* block : farm->FarmLandBlocks()) {
            if (auto* tree = dynamic_cast<Pelloria::FarmLand::Trees*>(block)) {
                _connections.emplace_back(
                    tree->OnTreeStateChange.Subscribe([this, index](TreeState s) { OnTreeState(index, s); }));
            }
            ++index;
        }
    }
    if (auto* swap = SwappingButtonsUIManager::Instance.Get()) {
        _connections.emplace_back(swap->OnArmButtonClick.Subscribe([this](ArmType a) { OnToolSwap(a); }));
    }
    // Forgetting the last offer lets one that already stands in the new scene be written again.
    _offerShown = false;
    _offeredTool = ArmType::None;
    if (auto* currency = CurrencyManager::Instance.Get()) {
        // Taken at attach, so the first change is measured within this scene and not against the
        // previous scene's balance.
        _lastBalance = currency->TotalCurrencyInAccount();
        _connections.emplace_back(currency->OnCurrencyUpdated.Subscribe([this] { OnCurrency(); }));
    }
    if (auto* upgrades = UpgradeManager::Instance.Get()) {
        _connections.emplace_back(upgrades->OnUpgrade.Subscribe([this](UpgradeType u) { OnUpgrade(u); }));
    }
}

void Trace::OnLevelState(const Corvane::Core::LevelState* state) {
    Begin("level");
    // A null state is written as an empty name.
    const std::string_view name = state ? std::string_view(state->StateName()) : std::string_view();
    fmt::format_to(std::back_inserter(_line), ",\"state\":\"{}\"", name);
    Finish();
}

void Trace::OnTreeState(int index, TreeState state) {
    Begin("tree");
    fmt::format_to(std::back_inserter(_line), ",\"index\":{},\"state\":\"{}\"", index, ToString(state));
    Finish();
}

void Trace::OnToolSwap(ArmType armType) {
    Begin("tool_swap");
    fmt::format_to(std::back_inserter(_line), ",\"tool\":\"{}\"", ToString(armType));
    Finish();
}

// The event carries no amount, so it is derived: going from 105 to 5 gives -100, written as a
// debit of 100 with balance 5. An update that leaves the balance alone becomes a credit of 0.
void Trace::OnCurrency() {
    auto* currency = CurrencyManager::Instance.Get();
    if (!currency) {
        return;
    }
    const int balance = currency->TotalCurrencyInAccount();
    // Widened before subtracting, as the difference of two ints may not fit in an int.
    const long long change = static_cast<long long>(balance) - _lastBalance;
    _lastBalance = balance;
    Begin(change >= 0 ? "credit" : "debit");
    fmt::format_to(std::back_inserter(_line), ",\"amount\":{},\"balance\":{}", change >= 0 ? change : -change,
                   balance);
    Finish();
}

void Trace::OnUpgrade(UpgradeType upgradeType) {
    // Stays 0 when there is no upgrade panel, no such button or the type is None.
    int tier = 0;
    if (auto* panel = UpgradeUI::Instance.Get()) {
        UpgradeButton* button = upgradeType == UpgradeType::Length   ? panel->LengthUpgradeButton()
                                : upgradeType == UpgradeType::Size   ? panel->SizeUpgradeButton()
                                : upgradeType == UpgradeType::Energy ? panel->EnergyUpgradeButton()
                                                                     : nullptr;
        if (button) {
            tier = button->CurrentTier();
        }
    }
    Begin("purchase");
    fmt::format_to(std::back_inserter(_line), ",\"upgrade\":\"{}\",\"tier\":{}", UpgradeSuffix(upgradeType),
                   tier);
    Finish();
}

void Trace::WatchOffers() {
    auto* swap = SwappingButtonsUIManager::Instance.Get();
    engine::Button* button = swap ? swap->m_NextButton.Get() : nullptr;
    // Takeable: the button was made interactable by an offer and a click has not cleared it.
    const bool shown = button && swap->IsVisible() && button->Interactable();
    const ArmType tool = swap ? swap->CurrentArmType() : ArmType::None;
    // Writes on a change, not on each frame: SawBlade appearing gives one line, staying gives
    // none, and switching to VacuumPipe while shown gives another. Hiding and showing the same
    // tool again counts as a new offer.
    if (shown && (!_offerShown || tool != _offeredTool)) {
        Begin("tool_offer");
        fmt::format_to(std::back_inserter(_line), ",\"tool\":\"{}\"", ToString(tool));
        Finish();
    }
    _offerShown = shown;
    _offeredTool = tool;
}

void Trace::AfterFrame() {
    // Comes before the flush so that an offer line reaches the file in the same frame.
    WatchOffers();
    if (_out) {
        std::fflush(_out);
    }
}

void Trace::Write(const engine::AnalyticsEvent& event) noexcept {
    try {
        Begin("analytics");
        // The event's JSON is inserted as it is, as a nested object rather than a quoted string.
        const std::string json = engine::ToJson(event);
        _line.append(std::string_view(",\"data\":"));
        _line.append(json);
        Finish();
    } catch (...) {
        // An exception leaving a noexcept function would end the program, so it is counted here
        // and the half-built line dropped.
        _line.clear();
        ++_writeErrors;
    }
}

// Leaves the object open, so each added field starts with a comma. Calling it again before Finish
// discards the line in progress.
void Trace::Begin(std::string_view event) {
    _line.clear();
    fmt::format_to(std::back_inserter(_line), "{{\"frame\":{},\"t\":{:.3f},\"event\":\"{}\"",
                   engine::Time::FrameCount(), engine::Time::UnscaledTime(), event);
}

void Trace::Finish() {
    _line.push_back('}');
    _line.push_back('\n');
    // A missing file or a short write counts as one error, and only a line written in full counts
    // in Lines().
    if (!_out || std::fwrite(_line.data(), 1, _line.size(), _out) != _line.size()) {
        ++_writeErrors;
    } else {
        ++_lines;
    }
    _line.clear();
}

} // namespace harvest
