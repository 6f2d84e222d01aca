#pragma once
// EventSystem: turns pointer input into UI events, and answers what lies under a point.
//
// Hit testing goes through everything that takes touches (Graphic.h): enabled root canvases by
// sort order, then hierarchy order, later siblings and children over earlier ones; results come
// topmost first. Touches fall through elements under a canvas group that does not block them.
//
// Dispatch, per pointer (PointerEvents.h):
//   Began   press to the first press handler up from the topmost hit, then selection moves
//           to the pressed control (or is cleared), then enter to what is under it
//   Moved   enter/exit as the pointer crosses elements, drag to the drag handler of the press
//   Ended   release to the object that took the press, click if the click handler under the
//           pointer is the one found at the press, then exit for a touch
//   Canceled release and exit, never a click
//   Hover   enter/exit only (a mouse with no button held)
// Handlers may destroy objects or change the hierarchy; the system re-checks every target.
// Disabling the system cancels its pointers (release and exit, no click); destroying it, as a
// scene unload does, drops them without telling anyone.
//
// Every frame (in its Update) the event system feeds itself the touches of the input layer
// (engine::Input, which the window's mouse also reaches as finger 0); put it early in the
// execution order so the frame's UI reactions come before the game's updates. Code may Feed
// further pointers, for example a hovering mouse. EventSystem::Current() is the most recently
// enabled one.
//
// EventSystem DOES NOT read devices itself; the input layer's back ends do.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortOrder = 0;
    int depth = 0; // drawing order, higher on top
};

class EventSystem : public Component {
public:
    static EventSystem* Current();

    bool ReadsInput = true; // feed engine::Input's touches every frame

    // Handles one pointer change; nothing happens while this component is disabled.
    void Feed(const PointerInput& input);
    // Cancels every pointer in progress (release and exit, no click).
    void CancelAll();
    int PressedPointerCount() const;

    GameObject* SelectedObject() const { return _selected.Get(); }
    void SetSelectedObject(GameObject* object);

    // --- queries, usable with or without an event system
    // Everything that takes touches at a screen point, topmost first. `out` is cleared first.
    static void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out);
    // The topmost element at a screen point, or nullptr.
    static GameObject* Topmost(glm::vec2 screen);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr std::size_t MAX_POINTERS = 16; // more fingers at once are ignored

    struct Pointer {
        bool used = false;
        int id = 0;
        bool touch = true;
        bool pressed = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        ObjectRef<GameObject> entered; // the enter handler the pointer is over
        ObjectRef<GameObject> press;   // took the press; gets the release
        ObjectRef<GameObject> click;   // the click handler found at the press
        ObjectRef<GameObject> drag;
    };

    Pointer* Find(int id);
    Pointer* Add(int id);
    void Press(Pointer& p, GameObject* hit);
    void Move(Pointer& p, GameObject* hit, glm::vec2 delta);
    void Lift(Pointer& p, GameObject* hit, glm::vec2 delta, bool canceled);
    void UpdateHover(Pointer& p, GameObject* hit, const PointerEventData& data);
    PointerEventData DataOf(const Pointer& p, GameObject* hit, glm::vec2 delta) const;

    // Fixed slots: addresses stay put while handlers run, and nothing is allocated per event.
    std::array<Pointer, MAX_POINTERS> _pointers{};
    ObjectRef<GameObject> _selected;
};

} // namespace engine
