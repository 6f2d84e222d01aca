#pragma once
// The listener's side of an event subscription.
//
// Connection DOES: name one subscription; Disconnect() removes it from its event; copies name the
//   same subscription, so disconnecting through any copy disconnects them all; disconnecting
//   twice, disconnecting a default-constructed connection and disconnecting after the event was
//   destroyed are all harmless (a connection holds only a weak reference to the event).
// ScopedConnection DOES: disconnect when it is destroyed or assigned over. A listener that can be
//   destroyed before the event it listens to keeps its subscriptions in ScopedConnections.
// Neither DOES: keep the event alive, or stop a raise that is already running from calling the
//   callback (see Event.h: a raise calls the subscribers that were there when it started).
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// What a connection needs from the event it came from; the event's shared core implements it.
class SubscriptionList {
public:
    virtual ~SubscriptionList() = default;
    virtual bool Remove(std::uint64_t id) = 0; // false if the id was not subscribed
    virtual bool Contains(std::uint64_t id) const = 0;
};
} // namespace detail

class Connection {
public:
    Connection() = default; // connected to nothing

    // Removes the subscription. Returns whether this call removed it (false if it was already
    // gone, or the event no longer exists).
    bool Disconnect() {
        std::shared_ptr<detail::SubscriptionList> list = _list.lock();
        _list.reset();
        return list && list->Remove(_id);
    }

    // True while the event exists and the subscription is still in its list.
    bool Connected() const {
        std::shared_ptr<detail::SubscriptionList> list = _list.lock();
        return list && list->Contains(_id);
    }

private:
    template <class... Args> friend class Event;

    Connection(std::weak_ptr<detail::SubscriptionList> list, std::uint64_t id)
        : _list(std::move(list)), _id(id) {}

    std::weak_ptr<detail::SubscriptionList> _list;
    std::uint64_t _id = 0; // unique within its event; 0 never names a subscription
};

class ScopedConnection {
public:
    ScopedConnection() = default;
    // Implicit, so `_onScore = scores.OnChange.Subscribe(...)` takes over the subscription.
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : _connection(other.Release()) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            _connection.Disconnect();
            _connection = other.Release();
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { _connection.Disconnect(); }

    bool Disconnect() { return _connection.Disconnect(); }
    bool Connected() const { return _connection.Connected(); }

    // Gives up ownership without disconnecting: the subscription stays until someone
    // disconnects the returned connection or the event goes away.
    Connection Release() { return std::exchange(_connection, Connection()); }

private:
    Connection _connection;
};

} // namespace engine
