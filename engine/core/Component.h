#pragma once
// Component: behaviour attached to a game object, called by the world at fixed points of its
// life and of every frame.
//
// The rules the world keeps:
// - Awake (the creation step) runs once, when the component exists on an object that is active
//   in the hierarchy: at once when added to an active object, when its object is first switched
//   on, or, for objects made while a scene or template is being built, after the whole tree has
//   been built (so Awake can find its siblings and children).
// - OnEnable follows Awake whenever the component is enabled on an active object, and again on
//   each later switch-on; OnDisable on each switch-off, and before OnDestroy.
// - Start runs once, before the component's first Update, in execution order (ExecutionOrder).
// - FixedUpdate, Update and LateUpdate run only on started components that are enabled on active
//   objects, in execution order, and only for types that override them.
// - Routines (StartRoutine) end when the component is destroyed or its object switched off;
//   disabling the component alone does not end them.
//
// Component DOES NOT own its game object; the object owns it.
#include "engine/core/Object.h"
#include "engine/core/TypeKey.h"
#include "engine/routines/Routine.h"

#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const; // defined in GameObject.h

    // Starts `routine` on this component and runs it up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lifecycle callbacks; see the rules above.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationQuit() {}

    // Per-frame callbacks a type overrides, found when the component is added; CallsTriggers stands
    // for any of the three trigger callbacks.
    enum Callback : std::uint32_t {
        CallsFixedUpdate = 1,
        CallsUpdate = 2,
        CallsLateUpdate = 4,
        CallsTriggers = 8
    };
    // Whether the type overrides a trigger callback: the physics world calls no other component.
    bool ReceivesTriggers() const { return (_callbacks & CallsTriggers) != 0; }
    // The exact type the component was added as.
    TypeKey Type() const { return _type; }

protected:
    Component() : Object("") {}
    void DestroyNow() override;

private:
    friend class World;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    TypeKey _type;
    std::uint64_t _seq = 0; // creation order, breaks ties of equal execution order
    int _order = 0;         // execution order of the type
    std::uint32_t _callbacks = 0;
    bool _enabled = true;
    bool _awake = false;           // Awake has run
    bool _awakeQueued = false;     // waiting for the end of a build scope
    bool _enabledNotified = false; // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
};

namespace detail {
// A callback counts as overridden unless the type's member is exactly Component's. A member
// that cannot be named here (declared private in the type) is taken as overridden, which only
// costs a visit per frame.
#define ENGINE_DETECT_CALLBACK(NAME, FLAG)                                                                   \
    if constexpr (requires { &T::NAME; }) {                                                                  \
        if constexpr (!std::is_same_v<decltype(&T::NAME), void (Component::*)()>) {                          \
            mask |= Component::FLAG;                                                                         \
        }                                                                                                    \
    } else {                                                                                                 \
        mask |= Component::FLAG;                                                                             \
    }
#define ENGINE_DETECT_TRIGGER(NAME)                                                                          \
    if constexpr (requires { &T::NAME; }) {                                                                  \
        if constexpr (!std::is_same_v<decltype(&T::NAME), void (Component::*)(Collider&)>) {                 \
            mask |= Component::CallsTriggers;                                                                \
        }                                                                                                    \
    } else {                                                                                                 \
        mask |= Component::CallsTriggers;                                                                    \
    }
template <class T> constexpr std::uint32_t OverriddenCallbacks() {
    std::uint32_t mask = 0;
    ENGINE_DETECT_CALLBACK(FixedUpdate, CallsFixedUpdate)
    ENGINE_DETECT_CALLBACK(Update, CallsUpdate)
    ENGINE_DETECT_CALLBACK(LateUpdate, CallsLateUpdate)
    ENGINE_DETECT_TRIGGER(OnTriggerEnter)
    ENGINE_DETECT_TRIGGER(OnTriggerStay)
    ENGINE_DETECT_TRIGGER(OnTriggerExit)
    return mask;
}
#undef ENGINE_DETECT_CALLBACK
#undef ENGINE_DETECT_TRIGGER
} // namespace detail

} // namespace engine
