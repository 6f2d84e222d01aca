#pragma once
// Forward declarations of the event module, for headers that only name events or connections.
namespace engine {
template <class... Args> class Event;
class Connection;
class ScopedConnection;
} // namespace engine
