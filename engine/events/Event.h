#pragma once
// Event<Args...>: a multicast list of callbacks, the way game objects tell each other that
// something happened (`Event<LevelState*> OnLevelStateChange;`).
//
// Event DOES: call its subscribers in subscription order; let any thread subscribe and
//   unsubscribe while others do the same or raise (the list is immutable and replaced with a
//   compare-and-exchange, retried until it succeeds); raise without allocating.
// Event DOES NOT: copy or move; catch what a callback throws; keep listeners alive beyond their
//   subscription (a listener that can die first holds a ScopedConnection).
//
// A raise calls the list as it was when the raise began, and nothing else:
//   - a subscriber added during a raise is first called by the next raise;
//   - a subscriber removed during a raise (by itself or by an earlier callback) is STILL CALLED
//     by that raise if it comes later in the list. Unsubscribing cannot recall a raise already
//     running; a callback that must not run after its owner gave up has to check for itself.
// The snapshot also keeps every callback in it alive until the raise ends, so a callback may
// unsubscribe itself, and may even destroy the Event, while it runs.
#include "engine/base/Assert.h"
#include "engine/base/AtomicSharedPtr.h"
#include "engine/events/Connection.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() = default; // connections still held elsewhere become disconnected

    // Adds a callback at the end of the list. Keep the returned connection to remove it again.
    Connection Subscribe(Callback callback) {
        ENGINE_ASSERT(callback, "Subscribe() was given an empty std::function");
        return Connection(_core, _core->Add(std::make_shared<const Callback>(std::move(callback))));
    }

    // Same as connection.Disconnect(); false if it was no longer subscribed. A connection must
    // come from this event.
    bool Unsubscribe(const Connection& connection) {
        std::shared_ptr<detail::SubscriptionList> list = connection._list.lock();
        if (!list) {
            return false;
        }
        ENGINE_ASSERT(list.get() == _core.get(), "Unsubscribe() was given a connection of another event");
        return _core->Remove(connection._id);
    }

    void Clear() { _core->RemoveAll(); }

    std::size_t SubscriberCount() const {
        std::shared_ptr<const List> list = _core->list.Load();
        return list ? list->size() : 0;
    }

    // Calls every subscriber of the moment, in subscription order (see the top of this file for
    // what changes to the list during the raise do).
    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _core->list.Load();
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            (*entry.callback)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    // Callbacks are shared between successive lists, so copying a list on every change copies
    // pointers only, and a callback with state (a mutable lambda) stays one object.
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Callback> callback;
    };
    using List = std::vector<Entry>;

    // The part of the event that connections reach through a weak reference. An empty list is
    // held as null, so an event nobody listens to costs one small allocation.
    struct Core final : detail::SubscriptionList {
        AtomicSharedPtr<const List> list;
        std::atomic<std::uint64_t> nextId{1};

        std::uint64_t Add(std::shared_ptr<const Callback> callback) {
            const std::uint64_t id = nextId.fetch_add(1, std::memory_order_relaxed);
            std::shared_ptr<const List> expected = list.Load();
            for (;;) {
                auto next = std::make_shared<List>();
                next->reserve((expected ? expected->size() : 0) + 1);
                if (expected) {
                    next->assign(expected->begin(), expected->end());
                }
                next->push_back(Entry{id, callback});
                if (list.CompareExchange(expected, std::move(next))) {
                    return id;
                }
            }
        }

        bool Remove(std::uint64_t id) override {
            std::shared_ptr<const List> expected = list.Load();
            for (;;) {
                if (!expected) {
                    return false;
                }
                auto found = std::find_if(expected->begin(), expected->end(),
                                          [id](const Entry& entry) { return entry.id == id; });
                if (found == expected->end()) {
                    return false;
                }
                std::shared_ptr<List> next;
                if (expected->size() > 1) {
                    next = std::make_shared<List>();
                    next->reserve(expected->size() - 1);
                    next->insert(next->end(), expected->begin(), found);
                    next->insert(next->end(), found + 1, expected->end());
                }
                if (list.CompareExchange(expected, std::move(next))) {
                    return true;
                }
            }
        }

        bool Contains(std::uint64_t id) const override {
            std::shared_ptr<const List> current = list.Load();
            return current && std::any_of(current->begin(), current->end(),
                                          [id](const Entry& entry) { return entry.id == id; });
        }

        void RemoveAll() {
            std::shared_ptr<const List> expected = list.Load();
            while (expected && !list.CompareExchange(expected, nullptr)) {
            }
        }
    };

    std::shared_ptr<Core> _core;
};

} // namespace engine
