#pragma once
// Bot: the autoplay player. It plays only through the input layer, with one finger as a player
// would: it drags the joystick, taps the play, tool-swap, upgrade, continue and next buttons, and
// drags through the first-play hint. It never calls a game operation; it only reads the scene
// (the Instances, the trees' states, the collectables' places, the buttons' screen rectangles)
// to decide where to put its finger.
//
//     harvest::Bot bot(game->Finger(), seed);
//     for (;;) { bot.Step(); game->Tick(); }          // Step before every frame
//
// Strategy:
// - Idle, first play: once the hint blinks, a short drag on the joystick (the hint puts the
//   joystick at rest when it shows, so a drag held from before would not count).
// - Idle, otherwise: buy upgrades by the strategy (below), one tap on an upgrade button at a time,
//   while the upgrade panel is up; then tap the play button.
// - Started: steer the target towards the nearest piece of work for the tool in hand (water: a
//   tree not grown yet; saw: a grown tree; vacuum: a collectable on the ground) among what the
//   arm can reach (inside the target's clamp and within the arm's length of its base), easing off
//   near it, and keep a goal until it is done (or for 8 s, or half a second over a collectable
//   the nozzle does not take, then try the others first) so the target does not dither. The
//   arm reaches its length ahead of its base whichever way it was last steered. With nothing in
//   reach it sweeps the play area at random, which mows a grass field and drains the tank so a
//   cycle with nothing left to do comes to its end. An offered tool is taken when the tool in
//   hand has nothing left to do (on a grass level the saw has work until the carpet has given all
//   its money) or the tank is dry.
// - CycleEnd and Completed: tap continue / next once they can be touched.
// - While the scene transition's cover is up (it takes every touch) the bot keeps its hands off.
//
// Why a cycle ended, as the bot saw it (CycleEnd below): while playing it notes, per tool, whether
// the tank ran dry with work for that tool still in reach, and when the level leaves play it
// names the first tool that did, in the cycle's order (water pipe, saw, vacuum): a pipe or saw
// that had done less than half of the trees in reach it was taken for works too few trees at a
// time (Slow); one that had done more, or the vacuum with collectables in reach, was short of
// tank (Tank). With no tool short, what was left was out of reach (Reach); a completed level ends
// with Collected.
//
// Strategies (BotStrategy), each re-decided before every tap:
// - Greedy (the default): at each Idle, as much as it can afford of the upgrade that removes
//   the last cycle's obstacle, one tier a tap (Reach: length, while some tree, or on a grass
//   level some standing grass, lies beyond the arm; Tank: the tank; Slow: size, or the tank
//   once a larger size no longer grows the saw and the pipe). With no obstacle known (a level's
//   first cycle, or after the vacuum start-up's cycle, which says nothing of the farming that
//   follows) or nothing that upgrade can still give (the arm reaches every tree, or the table
//   has no next tier), one tier, the cheapest affordable. An obstacle whose upgrade is not
//   affordable yet is saved for: nothing else is bought.
// - Cheapest: the cheapest affordable next tier, while any is affordable.
// - None: buys nothing, to show what the upgrades are worth.
//
// Deterministic: a seed and a game's state decide every tap and drag. The seed only draws the
// hover point around a goal and the sweep's points, so two seeds play slightly different games.
//
// Bot DOES NOT: own the input back end; look at anything but the live scene.
//
// Owns: its goal, its seeded generator and its notes on why the cycle ended.
// Listens to: nothing: it reads the live scene before every frame.
// Raises: touches and drags on the scripted input, nothing else.
#include "engine/core/Object.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "game/controllers/ArmType.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace harvest {

// Where the HUD's joystick is on screen: its centre and the pixels of a full deflection (a little
// short of the edge). False while the scene has no joystick showing.
bool JoystickOnScreen(glm::vec2* centre, float* fullDeflectionPixels);

// The centre of a button's rectangle on screen, when the button can be touched now (active,
// interactable, on a rectangle); false otherwise.
bool TouchableButtonCentre(const engine::Button* button, glm::vec2* centre);

enum class BotStrategy { Greedy, Cheapest, None };
// "greedy", "cheapest", "none"; false for any other name.
bool ParseBotStrategy(std::string_view name, BotStrategy* strategy);
const char* ToString(BotStrategy strategy);
inline constexpr const char* BOT_STRATEGY_NAMES = "greedy, cheapest or none";

enum class CycleEnd { Reach, Tank, Slow, Collected };
const char* ToString(CycleEnd end); // "reach", "tank", "slow", "collected"

class Bot {
public:
    Bot(engine::ScriptedInput& input, std::uint32_t seed, BotStrategy strategy = BotStrategy::Greedy);

    // Decides this frame's input; call once before each frame.
    void Step();

    // What the bot has done so far.
    struct Stats {
        int taps = 0;        // buttons tapped (play, swap, upgrade, continue, next)
        int purchases = 0;   // upgrade taps
        int toolSwaps = 0;   // swap-button taps
        int hintDrags = 0;   // drags made for the first-play hint
        int steerFrames = 0; // frames with the finger on the joystick during play
    };
    const Stats& GetStats() const { return _stats; }

    // Runs (from Step) when the bot sees play end, with its reading of why: the frame after the
    // level left Started.
    std::function<void(CycleEnd)> OnCycleEnd;

private:
    enum class Goal { None, Tree, Collectable };
    enum Phase { Water, Saw, Vacuum, PhaseCount };

    static bool Covered();
    void Play();
    void Idle();
    void EndOfPlay(bool completed);
    bool TapWhenTouchable(engine::Button* button, int waitFrames);
    void Tap(glm::vec2 position, int waitFrames);
    bool BuyUpgrade();
    bool LengthWouldHelp(float pieces) const; // a tree (or standing grass) lies beyond an arm of `pieces`
    bool TakeOfferedTool();
    bool ChooseGoal(glm::vec3 from, glm::vec3* goal);
    void NoteTank(bool workInReach);
    int WorkInReach(Pelloria::Controllers::ArmType tool) const; // trees in reach that want it; -1: not trees
    void Steer(glm::vec2 direction);
    void ReleaseStick();

    engine::ScriptedInput& _input;
    std::mt19937 _random;
    BotStrategy _strategy;
    Stats _stats;

    bool _playing = false; // the level was in Started at the last step
    enum class Dry { No, Short, Slow };
    Dry _dry[PhaseCount] = {};                 // per tool, in this cycle: ran dry with work in reach
    int _phaseWork[PhaseCount] = {-1, -1, -1}; // trees the tool had to work when it was taken
    bool _knowObstacle = false;                // the last cycle of this level ended short
    bool _prologue = false; // this cycle opened with the vacuum: what stops it says nothing of the next
    bool _boughtThisIdle = false;
    CycleEnd _lastEnd = CycleEnd::Collected;

    int _wait = 0; // frames to let pass before the next decision
    bool _stickDown = false;
    glm::vec2 _stickAt{0.0f};
    glm::vec2 _stickDirection{0.0f}; // the deflection last given, in stick units
    glm::vec2 _hoverOffset{0.0f};

    Goal _goal = Goal::None;
    engine::ObjectRef<engine::GameObject> _goalObject;           // the tree or collectable steered to
    int _goalFrames = 0;                                         // frames spent on it
    int _goalArrivedFrames = 0;                                  // frames over it (a collectable)
    std::vector<engine::ObjectRef<engine::GameObject>> _ignored; // given up on in this cycle
    glm::vec2 _wanderTo{0.0f};                                   // the sweep's next point, with no goal
    int _wanderFrames = 0;
};

} // namespace harvest
