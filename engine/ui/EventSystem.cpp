/*
 * Turns pointer input into calls on the handlers of UI objects. Update passes touches to Feed,
 * which keeps one Pointer per id and hit-tests through Topmost before running Press, Move or Lift.
 * Each phase finds its receivers by climbing from the hit object, and Dispatch makes the calls.
 * The objects found at press time stay with the pointer until it lifts, so drag and release reach
 * them wherever the pointer has gone. Handlers may destroy objects or disable this component in
 * the middle of a phase, so state is updated before calls and references are looked up again after
 * them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/detail/ScreenMapping.h"

#include <algorithm>

// Sections: handler lookup and dispatch | registry | feeding | phases | queries

namespace engine {
namespace {

// ---------------------------------------------------------------------------- handler lookup and dispatch

template <class I> bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->IsBeingDestroyed() && component->IsActiveAndEnabled() &&
            dynamic_cast<I*>(component.get())) {
            return true;
        }
    }
    return false;
}

// The first object from `start` upwards with an active, enabled component implementing I.
template <class I> GameObject* FindHandlerObject(GameObject* start) {
    // Lets a graphic without handlers act for its control: a hit on a label inside a button
    // resolves to the button. A null start gives nullptr.
    for (Transform* at = start ? &start->GetTransform() : nullptr; at; at = at->Parent()) {
        if (HasHandler<I>(at->GetGameObject())) {
            return &at->GetGameObject();
        }
    }
    return nullptr;
}

// Calls `call` on every active, enabled component of `target` implementing I. The components
// are gathered by id first and each is looked up again before its call, so a handler may destroy
// objects (even `target`) or switch them off.
template <class I, class F> void Dispatch(GameObject* target, F&& call) {
    if (!target) {
        return;
    }
    constexpr std::size_t MAX_HANDLERS = 16;
    std::array<ObjectId, MAX_HANDLERS> ids{};
    std::size_t count = 0;
    // Nothing is called in this loop, because a handler that adds or removes components would
    // change the list being walked. At most MAX_HANDLERS components are gathered, in a fixed array
    // that needs no allocation.
    for (const auto& component : target->Components()) {
        if (count < MAX_HANDLERS && !component->IsBeingDestroyed() && component->IsActiveAndEnabled() &&
            dynamic_cast<I*>(component.get())) {
            ids[count++] = component->Id();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto* component = dynamic_cast<Component*>(Object::Find(ids[i]));
        // An earlier handler in this same dispatch may have disabled or destroyed this one since
        // it was gathered.
        if (!component || component->IsBeingDestroyed() || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<I*>(component)) {
            call(*handler);
        }
    }
}

bool HasInteractableSelectable(const GameObject& object) {
    for (const auto& component : object.Components()) {
        const auto* selectable = dynamic_cast<const Selectable*>(component.get());
        if (selectable && !selectable->IsBeingDestroyed() && selectable->IsInteractable()) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------- registry

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

} // namespace

EventSystem* EventSystem::Current() {
    // The system enabled last is current; when it is disabled, the one enabled before it takes
    // over.
    return Systems().empty() ? nullptr : Systems().back();
}

void EventSystem::OnEnable() {
    auto& all = Systems();
    // Removing first keeps each system in the list once and moves a re-enabled one to the end,
    // which makes it current.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    all.push_back(this);
}

void EventSystem::OnDisable() {
    if (IsBeingDestroyed() || GetGameObject().IsBeingDestroyed()) {
        // Going away with its scene: the handlers may be going too, so nobody is told.
        for (Pointer& p : _pointers) {
            p = Pointer{};
        }
        _selected.Reset();
    } else {
        // Ends presses without a click and sends the exits still owed, so controls aren't left
        // pressed or highlighted while the system is off. This calls Lift directly, since Feed
        // ignores input once the component is inactive.
        CancelAll();
        SetSelectedObject(nullptr);
    }
    auto& all = Systems();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// ---------------------------------------------------------------------------- feeding

void EventSystem::Update() {
    // With ReadsInput off, pointers move only through direct calls to Feed.
    if (!ReadsInput) {
        return;
    }
    for (const Touch& touch : Input::Touches()) {
        Feed(PointerFromTouch(touch));
    }
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : _pointers) {
        // A freed slot keeps its old id, so the id counts only while used is set.
        if (p.used && p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Add(int id) {
    for (Pointer& p : _pointers) {
        if (!p.used) {
            // Clears whatever the previous pointer left in the slot, such as its hover and press
            // references.
            p = Pointer{};
            p.used = true;
            p.id = id;
            return &p;
        }
    }
    // With every slot taken the new pointer is dropped: Feed finds no entry for its later phases
    // and ignores them.
    return nullptr;
}

int EventSystem::PressedPointerCount() const {
    return static_cast<int>(std::count_if(_pointers.begin(), _pointers.end(),
                                          [](const Pointer& p) { return p.used && p.pressed; }));
}

void EventSystem::Feed(const PointerInput& input) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    Pointer* p = Find(input.id);
    switch (input.phase) {
    case PointerPhase::Began:
        if (p && p->pressed) { // its end never came: finish it first, without a click
            Lift(*p, Topmost(p->position), glm::vec2(0.0f), true);
        }
        // Looked up again because Lift frees the slot of a touch, while a pointer that isn't a
        // touch keeps its slot and is reused.
        p = Find(input.id);
        if (!p) {
            p = Add(input.id);
        }
        if (p) {
            p->touch = input.touch;
            p->position = input.position;
            Press(*p, Topmost(input.position));
        }
        break;
    case PointerPhase::Moved:
        if (p) {
            // Measured from the last stored position, so it must be taken before that is
            // overwritten. Going from (100, 200) to (110, 195) gives (10, -5).
            const glm::vec2 delta = input.position - p->position;
            p->position = input.position;
            Move(*p, Topmost(input.position), delta);
        }
        break;
    case PointerPhase::Stationary:
        break;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
        // An end without a press is ignored, for instance after CancelAll has already finished the
        // pointer.
        if (p && p->pressed) {
            const glm::vec2 delta = input.position - p->position;
            p->position = input.position;
            Lift(*p, Topmost(input.position), delta, input.phase == PointerPhase::Canceled);
        }
        break;
    case PointerPhase::Hover:
        if (!p) {
            p = Add(input.id);
        }
        if (p) {
            p->touch = false;
            const glm::vec2 delta = input.position - p->position;
            p->position = input.position;
            GameObject* hit = Topmost(input.position);
            UpdateHover(*p, hit, DataOf(*p, hit, delta));
        }
        break;
    }
}

void EventSystem::CancelAll() {
    for (Pointer& p : _pointers) {
        if (!p.used) {
            continue;
        }
        if (p.pressed) {
            Lift(p, nullptr, glm::vec2(0.0f), true);
        }
        // Lift has already freed a pressed touch. What remains here may still be hovering over
        // something and needs its exit before the slot is released.
        if (p.used) {
            UpdateHover(p, nullptr, DataOf(p, nullptr, glm::vec2(0.0f)));
            p.used = false;
        }
    }
}

void EventSystem::SetSelectedObject(GameObject* object) {
    GameObject* old = _selected.Get();
    if (old == object) {
        return;
    }
    // Stored before the calls, so a handler that asks for the selection sees the new one, and one
    // that selects the same object again returns early above.
    _selected = object;
    Dispatch<Selectable>(old, [](Selectable& s) { s.OnDeselect(); });
    Dispatch<Selectable>(object, [](Selectable& s) { s.OnSelect(); });
}

// ---------------------------------------------------------------------------- phases

PointerEventData EventSystem::DataOf(const Pointer& p, GameObject* hit, glm::vec2 delta) const {
    PointerEventData data;
    data.pointerId = p.id;
    data.touch = p.touch;
    data.position = p.position;
    data.delta = delta;
    data.pressPosition = p.pressPosition;
    data.hit = hit;
    data.pressed = p.press.Get();
    return data;
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit, const PointerEventData& data) {
    // Hover is tracked by the object that handles it, not by the graphic hit. Moving from a
    // button's label to its icon resolves to the same button and raises neither exit nor enter.
    const ObjectRef<GameObject> entered = FindHandlerObject<IPointerEnterHandler>(hit);
    GameObject* old = p.entered.Get();
    if (entered.Get() == old) {
        return;
    }
    p.entered = entered;
    Dispatch<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Looked up again: an exit handler may have destroyed it.
    Dispatch<IPointerEnterHandler>(entered.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// The press goes first, then selection, then the enter, so a touched control goes straight to
// Pressed instead of passing through Highlighted and Selected within one touch.
void EventSystem::Press(Pointer& p, GameObject* hit) {
    p.pressed = true;
    p.pressPosition = p.position;
    // The press and selection handlers below may destroy the hit object, so the later hover update
    // goes through this reference instead of the raw pointer.
    const ObjectRef<GameObject> hitRef(hit);
    GameObject* press = FindHandlerObject<IPointerPressHandler>(hit);
    // A control that handles only clicks still becomes the pressed object, which lets it take the
    // selection and appear in the event data.
    if (!press) {
        press = FindHandlerObject<IPointerClickHandler>(hit);
    }
    p.press = press;
    // Searched separately from press, as the two can differ: a press handler nested inside a
    // button takes the press while the button gets the click.
    p.click = FindHandlerObject<IPointerClickHandler>(hit);
    p.drag = FindHandlerObject<IPointerDragHandler>(hit);
    const PointerEventData data = DataOf(p, hit, glm::vec2(0.0f));
    Dispatch<IPointerPressHandler>(press, [&](IPointerPressHandler& h) { h.OnPointerPress(data); });

    // Selection moves to the pressed control, or is cleared by a press elsewhere.
    GameObject* pressed = p.press.Get();
    SetSelectedObject(pressed && HasInteractableSelectable(*pressed) ? pressed : nullptr);
    GameObject* now = hitRef.Get();
    UpdateHover(p, now, DataOf(p, now, glm::vec2(0.0f)));
}

void EventSystem::Move(Pointer& p, GameObject* hit, glm::vec2 delta) {
    const PointerEventData data = DataOf(p, hit, delta);
    // A pointer that is neither a touch nor pressed has its hover updated by the Hover phase
    // instead.
    if (p.touch || p.pressed) {
        UpdateHover(p, hit, data);
    }
    if (p.pressed) {
        // Goes to the object found at press time, so a drag continues after the pointer has left
        // it.
        Dispatch<IPointerDragHandler>(p.drag.Get(), [&](IPointerDragHandler& h) { h.OnPointerDrag(data); });
    }
}

void EventSystem::Lift(Pointer& p, GameObject* hit, glm::vec2 delta, bool canceled) {
    const PointerEventData data = DataOf(p, hit, delta);
    GameObject* press = p.press.Get();
    GameObject* click = p.click.Get();
    // Cleared before any handler runs. If a release handler disables this system, CancelAll then
    // sees no press and doesn't release it a second time.
    p.pressed = false;
    p.press.Reset();
    p.click.Reset();
    p.drag.Reset();
    Dispatch<IPointerReleaseHandler>(press, [&](IPointerReleaseHandler& h) { h.OnPointerRelease(data); });
    if (!canceled && click) {
        // Looked up after the release handlers ran: they may have changed what lies there.
        GameObject* under = FindHandlerObject<IPointerClickHandler>(hit ? Topmost(p.position) : nullptr);
        // A click needs press and release to resolve to the same handler object. Pressing a
        // button's label and releasing on its icon counts; sliding off to another button doesn't.
        if (under == click) {
            Dispatch<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // A lifted finger no longer points anywhere, so its hover ends and its slot is freed. Other
    // pointers stay where they are and keep their hover unless the press was cancelled.
    if (p.touch || canceled) {
        UpdateHover(p, nullptr, data);
        if (p.touch) {
            p.used = false;
        }
    }
}

// ---------------------------------------------------------------------------- queries

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    static std::vector<GraphicEntry> entries; // keeps its capacity between calls
    // This also lays out the canvases, so the test uses current positions even in the middle of a
    // frame.
    Canvas::CollectGraphics(entries);
    // Entries come in drawing order, so walking backwards puts the topmost hit first, which
    // Topmost relies on.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* graphic = it->graphic;
        if (!graphic->RaycastTarget || !it->blocksRaycasts) {
            continue;
        }
        const auto local = detail::ScreenToLocal(graphic->GetTransform(), screen);
        // A graphic whose screen point can't be mapped into its own space gives no local point and
        // counts as missed.
        if (local && detail::Contains(it->localRect, *local)) {
            out.push_back({&graphic->GetGameObject(), graphic, it->sortOrder, it->depth});
        }
    }
}

GameObject* EventSystem::Topmost(glm::vec2 screen) {
    static std::vector<RaycastResult> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

} // namespace engine
