/*
 * Writes the run's events as lines of JSON. BeginFrame notices a new level controller and calls
 * Attach, which subscribes to the scene's managers; their callbacks each build one line in the
 * shared _line between Begin and Finish. Tool offers raise no event here, so AfterFrame polls for
 * them and then flushes. A line must be finished before the next begins, because there is a single
 * buffer.
 */
#include "app/Trace.h"

#include "engine/base/Errors.h"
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

// The switch has no default, so a compiler can warn about a new enumerator; a value outside the
// enum falls through to "Unknown".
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

// A trace opened by path owns its file and closes it. One constructed directly on a stream, such
// as stdout, only flushes it.
std::unique_ptr<Trace> Trace::Open(const std::string& path, std::vector<std::string>* errors) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        engine::AppendError(errors, fmt::format("cannot write the trace file '{}'", path));
        return nullptr;
    }
    auto trace = std::make_unique<Trace>(file);
    trace->_ownsFile = true;
    return trace;
}

Trace::Trace(std::FILE* out) : _out(out) {}

Trace::~Trace() {
    // Unsubscribing first makes sure that no callback writes to a file already closed.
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
    // _pending forces a new attachment even if the controller is the one already followed.
    if (controller && (_pending || _following.Get() != controller)) {
        Attach();
    }
}

void Trace::Attach() {
    // The old subscriptions go first; otherwise managers that outlive a scene would have their
    // events written twice.
    _connections.clear();
    _pending = false;
    ++_scenes;

    auto* controller = Corvane::Core::LevelControllerBase::Instance.Get();
    _following = controller;
    // Written before any subscription, so the scene line precedes all events of its scene.
    Begin("scene");
    _line.Add("scene", _scenes);
    _line.Add("level",
              engine::Store::Current().GetInt(Corvane::Core::LevelDataManagerBase::CURRENT_LEVEL_NO, 1));
    _line.Add("cycle", engine::Store::Current().GetInt(Pelloria::Level::LevelController::CYCLE_NUMBER, 1));
    Finish();

    if (controller) {
        _connections.emplace_back(controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* s) { OnLevelState(s); }));
    }
    if (auto* farm = Pelloria::FarmLand::FarmLandManager::Instance.Get()) {
        // The index counts every block, trees or not: with a tree, another block and a tree, the
        // trees are 0 and 2. Each callback captures its own copy.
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
    // Forgetting the last offer lets one that is already showing in the new scene be written
    // again.
    _offerShown = false;
    _offeredTool = ArmType::None;
    if (auto* currency = CurrencyManager::Instance.Get()) {
        // The starting balance must be known before the first update, since OnCurrency reports
        // differences.
        _lastBalance = currency->TotalCurrencyInAccount();
        _connections.emplace_back(currency->OnCurrencyUpdated.Subscribe([this] { OnCurrency(); }));
    }
    if (auto* upgrades = UpgradeManager::Instance.Get()) {
        _connections.emplace_back(upgrades->OnUpgrade.Subscribe([this](UpgradeType u) { OnUpgrade(u); }));
    }
}

// A null state is still written, with an empty name.
void Trace::OnLevelState(const Corvane::Core::LevelState* state) {
    Begin("level");
    _line.Add("state", state ? std::string_view(state->StateName()) : std::string_view());
    Finish();
}

void Trace::OnTreeState(int index, TreeState state) {
    Begin("tree");
    _line.Add("index", index);
    _line.Add("state", ToString(state));
    Finish();
}

void Trace::OnToolSwap(ArmType armType) {
    Begin("tool_swap");
    _line.Add("tool", ToString(armType));
    Finish();
}

// The event carries no amount, so it is the difference from the last balance: 100 to 70 writes a
// debit of 30. An unchanged balance counts as a credit of 0.
void Trace::OnCurrency() {
    auto* currency = CurrencyManager::Instance.Get();
    if (!currency) {
        return;
    }
    const int balance = currency->TotalCurrencyInAccount();
    // Widened before subtracting, so that two distant int balances cannot overflow.
    const long long change = static_cast<long long>(balance) - _lastBalance;
    _lastBalance = balance;
    Begin(change >= 0 ? "credit" : "debit");
    _line.Add("amount", change >= 0 ? change : -change);
    _line.Add("balance", balance);
    Finish();
}

void Trace::OnUpgrade(UpgradeType upgradeType) {
    // The tier stays 0 if the panel or its button is absent; the purchase is written all the same.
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
    _line.Add("upgrade", UpgradeSuffix(upgradeType));
    _line.Add("tier", tier);
    Finish();
}

void Trace::WatchOffers() {
    auto* swap = SwappingButtonsUIManager::Instance.Get();
    engine::Button* button = swap ? swap->m_NextButton.Get() : nullptr;
    // Takeable: the button was made interactable by an offer and a click has not cleared it.
    const bool shown = button && swap->IsVisible() && button->Interactable();
    const ArmType tool = swap ? swap->CurrentArmType() : ArmType::None;
    // Writes on the change only: an offer on show for 100 frames gives one line, and another if
    // the tool changes meanwhile.
    if (shown && (!_offerShown || tool != _offeredTool)) {
        Begin("tool_offer");
        _line.Add("tool", ToString(tool));
        Finish();
    }
    _offerShown = shown;
    _offeredTool = tool;
}

void Trace::AfterFrame() {
    WatchOffers();
    // Flushing each frame means a crash loses at most the lines of the frame under way.
    if (_out) {
        std::fflush(_out);
    }
}

// An exception leaving a noexcept function would end the program, so it is counted instead. A
// half-built line does no harm, as the next Begin clears the buffer.
void Trace::Write(const engine::AnalyticsEvent& event) noexcept {
    try {
        Begin("analytics");
        _line.AddJson("data", engine::ToJson(event));
        Finish();
    } catch (...) {
        ++_writeErrors;
    }
}

void Trace::Begin(std::string_view event) {
    _line.Begin(engine::Time::FrameCount(), engine::Time::UnscaledTime(), event);
}

void Trace::Finish() {
    const std::string_view text = _line.End();
    // A missing stream counts as a write error, just like a short write, so _lines holds only
    // lines handed over in full.
    if (!_out || std::fwrite(text.data(), 1, text.size(), _out) != text.size()) {
        ++_writeErrors;
    } else {
        ++_lines;
    }
}

// Leaves the object open, as in {"frame":12,"t":0.200,"event":"tree", for Add to extend and End to
// close. Clearing keeps the buffer's memory for reuse.
void TraceLine::Begin(std::uint64_t frame, double seconds, std::string_view event) {
    _buffer.clear();
    fmt::format_to(std::back_inserter(_buffer), "{{\"frame\":{},\"t\":{:.3f},\"event\":\"{}\"", frame,
                   seconds, event);
}

// Appended piece by piece: a format string per field costs a tenth more a line.
void TraceLine::Key(std::string_view key) {
    // The leading comma is always right because Begin has already written three fields.
    _buffer.append(std::string_view(",\""));
    _buffer.append(key);
    _buffer.append(std::string_view("\":"));
}

void TraceLine::Add(std::string_view key, long long value) {
    Key(key);
    const fmt::format_int digits(value);
    _buffer.append(digits.data(), digits.data() + digits.size());
}

// The name goes in unescaped, so it must contain no quotes, backslashes or control characters.
void TraceLine::Add(std::string_view key, std::string_view name) {
    Key(key);
    _buffer.push_back('"');
    _buffer.append(name);
    _buffer.push_back('"');
}

// The text is inserted without quotes and must be one complete JSON value.
void TraceLine::AddJson(std::string_view key, std::string_view json) {
    Key(key);
    _buffer.append(json);
}

std::string_view TraceLine::End() {
    _buffer.push_back('}');
    _buffer.push_back('\n');
    // The view points into the buffer and holds only until the next Begin, so Finish writes it out
    // at once.
    return {_buffer.data(), _buffer.size()};
}

} // namespace harvest
