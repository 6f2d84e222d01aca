#pragma once
// Forward declarations of the key-value store, for headers that only pass stores around.
namespace engine {
class Store;
class MemoryStore;
class SqliteStore;
struct StoreEntry;
enum class StoreType;
} // namespace engine
