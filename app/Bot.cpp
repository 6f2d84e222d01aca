#include "app/Bot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/controllers/ArmController.h"
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelState.h"
#include "game/core/SceneTransition.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/TierData.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeManager.h"
#include "game/farm_land/Collectable.h"
#include "game/farm_land/CollectablesManager.h"
#include "game/farm_land/FarmLandManager.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/farm_land/Trees.h"
#include "game/ui/CycleEndUI.h"
#include "game/ui/JoystickUI.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/LevelStartTutorialUI.h"
#include "game/ui/PlayButtonUI.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "game/ui/UpgradeUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace harvest {

using Corvane::Core::LevelStateCollectionBase;
using Pelloria::Controllers::ArmController;
using Pelloria::Controllers::ArmType;
using Pelloria::Controllers::EnergyController;
using Pelloria::Controllers::TargetController;
using Pelloria::FarmLand::FarmLandManager;
using Pelloria::FarmLand::Trees;
using Pelloria::FarmLand::TreeState;

namespace {

constexpr int STICK_FINGER = 0;
constexpr int TAP_FINGER = 1;
constexpr int AFTER_TAP = 12;           // frames to let a tapped button react
constexpr float REACH_ALLOWANCE = 0.6f; // world units a tool reaches past the target's bounds
constexpr float SLOW_RADIUS = 0.5f;     // world units from the goal where the stick eases off
constexpr int GOAL_PATIENCE = 480;      // frames spent on one goal before trying another (8 s)
constexpr int COLLECT_PATIENCE = 30;    // frames over a collectable that stays on the ground (0.5 s)
// The smallest change of the stick's deflection worth a move (half a pixel of a phone's stick).
// Counted in stick units, not pixels, so the bot plays the same on every screen size.
constexpr float STICK_STEP = 0.0035f;
constexpr float LARGEST_WORKING_SIZE = 100.0f; // the size past which the saw and the pipe grow no more

// The vacuum falls to the default because its work is collectables, which ChooseGoal and its
// held-goal check test separately.
bool NeedsTool(TreeState state, ArmType tool) {
    switch (tool) {
    case ArmType::WaterPipe:
        return state == TreeState::NotGrown || state == TreeState::Growing;
    case ArmType::SawBlade:
        return state == TreeState::FullyGrown;
    default:
        return false;
    }
}

int PhaseOf(ArmType tool) {
    switch (tool) {
    case ArmType::SawBlade:
        return 1;
    case ArmType::VacuumPipe:
        return 2;
    default:
        return 0;
    }
}

// Flattens to the ground plane: the result's y holds the world's z, so the y of every vec2 in
// Bounds is a z as well.
glm::vec2 Xz(glm::vec3 v) {
    return {v.x, v.z};
}

engine::RectTransform* RectOf(const engine::Component& component) {
    return component.GetGameObject().GetComponent<engine::RectTransform>();
}

// Where the tool can work: the target's bounds (x from the clamp, z from the clamp's minimum to
// the arm's length ahead of its base) and the circle the arm spans around its base. The depth is
// the arm's, not the target's live bound: that bound follows the direction last steered (it drops
// to about a third of the reach while the arm works the sides) and rises again as the target is steered
// towards the back, so a player sees the whole reach as reachable.
struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 base{0.0f};
    float radius = 0;
    glm::vec2 Clamp(glm::vec2 p) const { return glm::clamp(p, min, max); }
    bool Reaches(glm::vec2 p) const {
        return glm::distance(Clamp(p), p) <= REACH_ALLOWANCE && glm::distance(base, p) <= radius;
    }
};

Bounds TargetBounds(const TargetController& target) {
    Bounds bounds;
    auto* arm = ArmController::Instance.Get();
    bounds.min = {target.m_BladeXClamp.x, target.m_BladeZClamp.x};
    float maxZ = target.m_BladeZClamp.y;
    if (arm) {
        bounds.base = Xz(arm->GetTransform().Position());
        bounds.radius = arm->GetArmLength() + REACH_ALLOWANCE * 0.5f;
        maxZ = bounds.base.y + bounds.radius;
    }
    bounds.max = {target.m_BladeXClamp.y, std::max(maxZ, bounds.min.y)};
    return bounds;
}

} // namespace

bool JoystickOnScreen(glm::vec2* centre, float* fullDeflectionPixels) {
    auto* ui = JoystickUI::Instance.Get();
    engine::Joystick* stick = ui ? ui->Joystick() : nullptr;
    if (!stick || !stick->GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    // Without a background the joystick's own rectangle stands in for it.
    const engine::RectTransform* rect = stick->Background ? stick->Background.Get() : RectOf(*stick);
    if (!rect) {
        return false;
    }
    const engine::Rect screen = rect->ScreenRect();
    const float units = rect->LocalRect().width;
    // Guards the division below, which converts HandleRange from rectangle units to pixels. A
    // background 200 units wide drawn 300 pixels wide gives 1.5 pixels per unit, so a HandleRange
    // of 100 becomes 100 * 1.5 * 0.95 = 142.5 pixels.
    if (screen.width <= 0 || units <= 0) {
        return false;
    }
    *centre = screen.Center();
    *fullDeflectionPixels = stick->HandleRange * (screen.width / units) * 0.95f;
    return true;
}

bool TouchableButtonCentre(const engine::Button* button, glm::vec2* centre) {
    // Null is accepted, so callers can pass on the result of a lookup that found nothing.
    if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->IsInteractable()) {
        return false;
    }
    const engine::RectTransform* rect = RectOf(*button);
    if (!rect) {
        return false;
    }
    *centre = rect->ScreenRect().Center();
    return true;
}

bool ParseBotStrategy(std::string_view name, BotStrategy* strategy) {
    constexpr BotStrategy all[] = {BotStrategy::Greedy, BotStrategy::Cheapest, BotStrategy::None};
    for (BotStrategy candidate : all) {
        if (name == ToString(candidate)) {
            *strategy = candidate;
            return true;
        }
    }
    return false;
}

const char* ToString(BotStrategy strategy) {
    switch (strategy) {
    case BotStrategy::Greedy:
        return "greedy";
    case BotStrategy::Cheapest:
        return "cheapest";
    case BotStrategy::None:
        return "none";
    }
    return "?";
}

const char* ToString(CycleEnd end) {
    switch (end) {
    case CycleEnd::Reach:
        return "reach";
    case CycleEnd::Tank:
        return "tank";
    case CycleEnd::Slow:
        return "slow";
    case CycleEnd::Collected:
        return "collected";
    }
    return "?";
}

// A missing transition or canvas counts as not covered, so the bot carries on.
bool Bot::Covered() {
    auto* transition = CVF::SceneLoading::SceneTransition::Instance.Get();
    engine::Canvas* cover = transition ? transition->m_Canvas.Get() : nullptr;
    return cover && cover->Enabled() && cover->GetGameObject().ActiveInHierarchy();
}

Bot::Bot(engine::ScriptedInput& input, std::uint32_t seed, BotStrategy strategy)
    : _input(input), _random(seed), _strategy(strategy) {}

void Bot::Step() {
    auto* controller = Pelloria::Level::LevelController::Current();
    const auto* state = controller ? controller->CurrentState() : nullptr;
    if (_playing && state != LevelStateCollectionBase::Started) {
        _playing = false;
        EndOfPlay(state == LevelStateCollectionBase::Completed);
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    if (Covered()) {
        ReleaseStick(); // the scene transition's cover takes every touch while it is up
        return;
    }
    if (state == LevelStateCollectionBase::Started) {
        if (!_playing) {
            auto* arm = ArmController::Instance.Get();
            _prologue = arm && arm->ActiveArm() == ArmType::VacuumPipe;
        }
        _playing = true;
        _boughtThisIdle = false;
        Play();
        return;
    }
    ReleaseStick();
    _goal = Goal::None;
    _goalObject = {};
    _ignored.clear();
    if (state == LevelStateCollectionBase::Idle) {
        Idle();
    } else if (state == Pelloria::Level::LevelStateCollection::CycleEnd) {
        // Only the continue button leads on: a touch elsewhere would start play without the
        // field being reset.
        auto* screen = engine::World::Current()->FindObjectOfType<CycleEndUI>(true);
        TapWhenTouchable(screen ? screen->m_ContinueButton.Get() : nullptr, AFTER_TAP);
    } else if (state == LevelStateCollectionBase::Completed) {
        auto* screen = engine::World::Current()->FindObjectOfType<LevelCompletedUI>(true);
        TapWhenTouchable(screen ? screen->m_NextButton.Get() : nullptr, AFTER_TAP);
    }
}

void Bot::EndOfPlay(bool completed) {
    CycleEnd end = CycleEnd::Reach;
    if (completed) {
        end = CycleEnd::Collected;
    } else {
        for (const Dry dry : _dry) { // the first tool to run dry, in the cycle's order
            if (dry != Dry::No) {
                end = dry == Dry::Slow ? CycleEnd::Slow : CycleEnd::Tank;
                break;
            }
        }
    }
    std::fill(std::begin(_dry), std::end(_dry), Dry::No);
    std::fill(std::begin(_phaseWork), std::end(_phaseWork), -1);
    _lastEnd = end;
    _knowObstacle = !completed && !_prologue;
    _prologue = false;
    if (OnCycleEnd) {
        OnCycleEnd(end);
    }
}

int Bot::WorkInReach(ArmType tool) const {
    auto* target = TargetController::Instance.Get();
    auto* farm = FarmLandManager::Instance.Get();
    if (!target || !farm || (tool != ArmType::WaterPipe && tool != ArmType::SawBlade)) {
        return -1;
    }
    const Bounds bounds = TargetBounds(*target);
    int work = 0;
    for (auto* block : farm->FarmLandBlocks()) {
        auto* tree = dynamic_cast<Trees*>(block);
        work += tree && NeedsTool(tree->CurrentTreeState(), tool) &&
                bounds.Reaches(Xz(tree->GetGameObject().GetTransform().Position()));
    }
    return work;
}

void Bot::NoteTank(bool workInReach) {
    auto* tank = EnergyController::Instance.Get();
    auto* arm = ArmController::Instance.Get();
    if (!tank || !arm) {
        return;
    }
    const ArmType tool = arm->ActiveArm();
    const int phase = PhaseOf(tool);
    if (_phaseWork[phase] < 0) {
        _phaseWork[phase] = WorkInReach(tool); // what the tool had to do when it was taken
    }
    if (!workInReach || tank->CurrentEnergyAmount() > 0.0f || _dry[phase] != Dry::No) {
        return;
    }
    // A pipe or saw that got through more than half of its trees was short of tank; one that
    // did less works too few trees at a time.
    const int left = WorkInReach(tool);
    const bool mostDone = left >= 0 && _phaseWork[phase] > 0 && left * 2 < _phaseWork[phase];
    _dry[phase] = phase == Vacuum || mostDone ? Dry::Short : Dry::Slow;
}

void Bot::Idle() {
    auto* controller = Pelloria::Level::LevelController::Current();
    if (controller && controller->FirstTimePlaying()) {
        // No play button on a first play: the hint leads into play once it blinks.
        auto* hint = LevelStartTutorialUI::Instance.Get();
        glm::vec2 centre;
        float range = 0;
        if (hint && hint->TutorialRunning() && JoystickOnScreen(&centre, &range)) {
            const int last = _input.Drag(STICK_FINGER, centre, centre + glm::vec2(0.0f, 0.8f * range), 10);
            ++_stats.hintDrags;
            _wait = last + 20;
        }
        return;
    }
    if (BuyUpgrade()) {
        return;
    }
    auto* play = engine::World::Current()->FindObjectOfType<PlayButtonUI>(true);
    TapWhenTouchable(play ? play->m_Next.Get() : nullptr, 30);
}

bool Bot::BuyUpgrade() {
    auto* panel = UpgradeUI::Instance.Get();
    auto* manager = UpgradeManager::Instance.Get();
    if (_strategy == BotStrategy::None || !panel || !manager || !panel->IsVisible()) {
        return false;
    }
    struct Offer {
        UpgradeType type;
        UpgradeButton* button;
        const TierData* table;
        int price = 0;    // of the next tier
        bool last = true; // no next tier
        bool affordable = false;
    };
    Offer offers[] = {{UpgradeType::Length, panel->LengthUpgradeButton(), manager->m_LengthData.get()},
                      {UpgradeType::Size, panel->SizeUpgradeButton(), manager->m_SizeData.get()},
                      {UpgradeType::Energy, panel->EnergyUpgradeButton(), manager->m_EnergyData.get()}};
    Offer* cheapest = nullptr;
    for (Offer& offer : offers) {
        if (!offer.button || !offer.table) {
            continue;
        }
        const auto next = static_cast<std::size_t>(offer.button->CurrentTier() + 1);
        if (next >= offer.table->TierDataList.size()) {
            continue;
        }
        offer.last = false;
        offer.price = offer.table->TierDataList[next].Price;
        offer.affordable = offer.button->CanUpgrade();
        if (offer.affordable && (!cheapest || offer.price < cheapest->price)) { // ties: panel order
            cheapest = &offer;
        }
    }
    Offer* pick = cheapest;
    if (_strategy == BotStrategy::Greedy) {
        UpgradeType wanted = UpgradeType::None;
        if (_knowObstacle) {
            wanted = _lastEnd == CycleEnd::Reach  ? UpgradeType::Length
                     : _lastEnd == CycleEnd::Tank ? UpgradeType::Energy
                                                  : UpgradeType::Size;
            // The saw blade and the water pipe stop growing at a size of 100: past it only a
            // larger tank lets them work more trees.
            const Offer& size = offers[1];
            if (wanted == UpgradeType::Size &&
                (size.last ||
                 size.table->TierDataList[size.button->CurrentTier() + 1].Value > LARGEST_WORKING_SIZE)) {
                wanted = UpgradeType::Energy;
            }
            const Offer& length = offers[0];
            if (wanted == UpgradeType::Length && length.table &&
                !LengthWouldHelp(length.table->TierDataList[length.button->CurrentTier()].Value)) {
                wanted = UpgradeType::None; // the arm reaches the whole field already
            }
        }
        bool wantedOnSale = false;
        for (Offer& offer : offers) {
            if (offer.type == wanted && !offer.last) {
                pick = offer.affordable ? &offer : nullptr; // saved for when it is not affordable
                wantedOnSale = true;
            }
        }
        // With nothing (more) to buy against an obstacle, one tier, the cheapest.
        if (!wantedOnSale && _boughtThisIdle) {
            return false;
        }
    }
    if (!pick || !TapWhenTouchable(pick->button->m_Button.Get(), AFTER_TAP)) {
        return false;
    }
    ++_stats.purchases;
    _boughtThisIdle = true;
    return true;
}

bool Bot::LengthWouldHelp(float pieces) const {
    auto* arm = ArmController::Instance.Get();
    auto* farm = FarmLandManager::Instance.Get();
    if (!arm || !farm) {
        return true;
    }
    const float reach = pieces * arm->ArmPieceLength() + REACH_ALLOWANCE * 0.5f;
    const glm::vec2 base = Xz(arm->GetTransform().Position());
    // On a grass level what is left to reach is the standing grass (the mowed stays mowed).
    if (auto* grass = Pelloria::Controllers::GrassFieldController::Instance.Get()) {
        const engine::ParticleSystem* carpet = grass->m_ParticleSystem.Get();
        if (!carpet) {
            return true;
        }
        const auto& blades = carpet->Particles();
        return std::any_of(blades.begin(), blades.end(), [&](const engine::Particle& blade) {
            return glm::distance(base, Xz(blade.Position)) > reach;
        });
    }
    for (auto* block : farm->FarmLandBlocks()) {
        if (block && glm::distance(base, Xz(block->GetTransform().Position())) > reach) {
            return true;
        }
    }
    return false;
}

void Bot::Play() {
    if (TakeOfferedTool()) {
        return;
    }
    auto* target = TargetController::Instance.Get();
    if (!target) {
        ReleaseStick();
        return;
    }
    const glm::vec3 from = target->GetTransform().Position();
    glm::vec3 goal;
    const bool work = ChooseGoal(from, &goal);
    NoteTank(work);
    if (!work) {
        // Nothing in reach for this tool: keep sweeping the field, which also drains the tank so
        // a cycle with nothing left to do comes to its end.
        const Bounds bounds = TargetBounds(*target);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        if (glm::distance(Xz(from), _wanderTo) < 0.3f || !bounds.Reaches(_wanderTo) || _wanderFrames <= 0) {
            _wanderTo = glm::mix(bounds.min, bounds.max, glm::vec2(u(_random), u(_random)));
            _wanderFrames = 240;
        }
        --_wanderFrames;
        goal = {_wanderTo.x, from.y, _wanderTo.y};
    }
    const glm::vec2 delta = Xz(goal) - Xz(from);
    const float distance = glm::length(delta);
    Steer(distance > 1e-4f ? delta / std::max(distance, SLOW_RADIUS) : glm::vec2(0.0f));
}

bool Bot::TakeOfferedTool() {
    auto* swap = SwappingButtonsUIManager::Instance.Get();
    engine::Button* button = swap ? swap->m_NextButton.Get() : nullptr;
    if (!button || !swap->IsVisible() || !button->IsInteractable()) {
        return false;
    }
    auto* target = TargetController::Instance.Get();
    glm::vec3 goal;
    const bool workLeft = target && ChooseGoal(target->GetTransform().Position(), &goal);
    auto* tank = EnergyController::Instance.Get();
    const bool dry = tank && tank->CurrentEnergyAmount() <= 0.0f;
    if (workLeft && !dry) {
        return false;
    }
    NoteTank(workLeft);
    ReleaseStick();
    if (!TapWhenTouchable(button, AFTER_TAP)) {
        return false;
    }
    ++_stats.toolSwaps;
    _goal = Goal::None;
    _goalObject = {};
    return true;
}

bool Bot::ChooseGoal(glm::vec3 from, glm::vec3* goal) {
    auto* target = TargetController::Instance.Get();
    auto* arm = ArmController::Instance.Get();
    if (!target || !arm) {
        return false;
    }
    const Bounds bounds = TargetBounds(*target);
    const ArmType tool = arm->ActiveArm();
    const glm::vec2 here = Xz(from);

    auto ignored = [&](const engine::GameObject& object) {
        return std::any_of(_ignored.begin(), _ignored.end(), [&](const auto& ref) { return ref == &object; });
    };

    // The goal held so far, while it still wants this tool.
    if (auto* object = _goalObject.Get(); object && object->ActiveInHierarchy()) {
        bool stillWanted = false;
        if (_goal == Goal::Tree) {
            auto* tree = object->GetComponent<Trees>();
            stillWanted = tree && NeedsTool(tree->CurrentTreeState(), tool);
        } else if (_goal == Goal::Collectable) {
            auto* collectable = object->GetComponent<Collectable>();
            stillWanted = tool == ArmType::VacuumPipe && collectable && !collectable->IsCollected();
        }
        const glm::vec2 at = Xz(object->GetTransform().Position());
        // The nozzle sucks in what lies ahead of it: a bundle it sits on but faces away from stays
        // on the ground, so after a moment over it the bot tries the others and comes back to it
        // from another side.
        if (stillWanted && _goal == Goal::Collectable && glm::distance(here, at) < SLOW_RADIUS &&
            ++_goalArrivedFrames > COLLECT_PATIENCE) {
            _ignored.emplace_back(object);
            stillWanted = false;
        }
        if (stillWanted && bounds.Reaches(at)) {
            if (++_goalFrames <= GOAL_PATIENCE) {
                *goal =
                    glm::vec3(bounds.Clamp(at + _hoverOffset).x, from.y, bounds.Clamp(at + _hoverOffset).y);
                return true;
            }
            _ignored.emplace_back(object); // stuck on it: try the others first
        }
    }

    const engine::GameObject* best = nullptr;
    Goal bestKind = Goal::None;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](const engine::GameObject& object, Goal kind) {
        const glm::vec2 at = Xz(object.GetTransform().Position());
        if (!bounds.Reaches(at) || ignored(object)) {
            return;
        }
        const float d = glm::distance(here, at);
        if (d < bestDistance) {
            bestDistance = d;
            best = &object;
            bestKind = kind;
        }
    };
    if (tool == ArmType::WaterPipe || tool == ArmType::SawBlade) {
        if (auto* farm = FarmLandManager::Instance.Get()) {
            for (auto* block : farm->FarmLandBlocks()) {
                auto* tree = dynamic_cast<Trees*>(block);
                if (tree && NeedsTool(tree->CurrentTreeState(), tool)) {
                    consider(tree->GetGameObject(), Goal::Tree);
                }
            }
        }
        // On a grass level the saw mows the standing grass in reach, nearest first, until the
        // carpet has given all its money.
        auto* grass = Pelloria::Controllers::GrassFieldController::Instance.Get();
        const engine::ParticleSystem* carpet = grass ? grass->m_ParticleSystem.Get() : nullptr;
        if (tool == ArmType::SawBlade && carpet && grass->NumberOfParticleSpawned() < grass->m_MoneyAmount) {
            std::optional<glm::vec2> nearest;
            float nearestDistance = std::numeric_limits<float>::max();
            for (const engine::Particle& blade : carpet->Particles()) {
                const glm::vec2 at = Xz(blade.Position);
                const float d = glm::distance(here, at);
                if (d < nearestDistance && bounds.Reaches(at)) {
                    nearestDistance = d;
                    nearest = at;
                }
            }
            if (nearest && !best) {
                _goal = Goal::None;
                _goalObject = {};
                *goal = {nearest->x, from.y, nearest->y};
                return true;
            }
        }
    } else if (tool == ArmType::VacuumPipe) {
        if (auto* manager = CollectablesManager::Instance.Get()) {
            for (auto* collectable : manager->GetGameObject().GetComponentsInChildren<Collectable>(false)) {
                if (!collectable->IsCollected()) {
                    consider(collectable->GetGameObject(), Goal::Collectable);
                }
            }
        }
    }
    if (!best && !_ignored.empty()) {
        _ignored.clear(); // everything left was given up on once: try again
        return false;
    }
    if (!best) {
        _goal = Goal::None;
        _goalObject = {};
        return false;
    }
    if (_goalObject.Get() != best) {
        _goalObject = const_cast<engine::GameObject*>(best);
        _goal = bestKind;
        _goalFrames = 0;
        _goalArrivedFrames = 0;
        std::uniform_real_distribution<float> u(-0.15f, 0.15f);
        _hoverOffset = {u(_random), u(_random)};
    }
    const glm::vec2 at = bounds.Clamp(Xz(best->GetTransform().Position()) + _hoverOffset);
    *goal = {at.x, from.y, at.y};
    return true;
}

void Bot::Steer(glm::vec2 direction) {
    glm::vec2 centre;
    float range = 0;
    if (!JoystickOnScreen(&centre, &range)) {
        ReleaseStick();
        return;
    }
    if (glm::length(direction) > 1.0f) {
        direction = glm::normalize(direction);
    }
    // The stick's y is the world's z (forward), its x the world's x.
    const glm::vec2 at = centre + direction * range;
    if (!_stickDown) {
        _input.Press(STICK_FINGER, centre);
        _stickDown = true;
        _stickAt = centre;
        _stickDirection = glm::vec2(0.0f);
        return;
    }
    if (glm::distance(direction, _stickDirection) > STICK_STEP) {
        _input.Move(STICK_FINGER, at);
        _stickAt = at;
        _stickDirection = direction;
    }
    ++_stats.steerFrames;
}

void Bot::ReleaseStick() {
    if (_stickDown) {
        _input.Release(STICK_FINGER, _stickAt);
        _stickDown = false;
    }
}

// True means a tap was sent, not that the button acted on it. On false no wait is set, so the
// caller can try again on the next frame.
bool Bot::TapWhenTouchable(engine::Button* button, int waitFrames) {
    glm::vec2 centre;
    if (!TouchableButtonCentre(button, &centre)) {
        return false;
    }
    Tap(centre, waitFrames);
    return true;
}

void Bot::Tap(glm::vec2 position, int waitFrames) {
    _input.Tap(TAP_FINGER, position);
    ++_stats.taps;
    _wait = waitFrames;
}

} // namespace harvest
