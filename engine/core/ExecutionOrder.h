#pragma once
// The execution-order table: the order in which components' Start and per-frame callbacks
// (FixedUpdate, Update, LateUpdate) run, and in which the creation steps of a scene being built
// run. Types get an integer order (0 for any type not in the table); lower runs first, and ties
// run in creation order. The table is read when a component is added, so the composition code
// sets it before it builds a scene.
//
//     ExecutionOrder::Table(-100)          // the first listed type gets -100, the next -99, ...
//         .Then<SceneDirector>()           // sets the scene up before anyone subscribes
//         .Then<ScoreKeeper>();
//
// ExecutionOrder DOES NOT reorder components that already exist.
#include "engine/core/TypeKey.h"

namespace engine {

class ExecutionOrder {
public:
    template <class T> static void Set(int order) { Set(TypeKeyOf<T>(), order); }
    static void Set(TypeKey type, int order);
    static int Of(TypeKey type); // 0 when the type is not in the table
    static void Clear();

    class Builder {
    public:
        explicit Builder(int first) : _next(first) {}
        template <class T> Builder& Then() {
            ExecutionOrder::Set<T>(_next++);
            return *this;
        }

    private:
        int _next;
    };
    // Lists types in run order, numbering them upwards from `first`.
    static Builder Table(int first) { return Builder(first); }
};

} // namespace engine
