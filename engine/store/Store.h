#pragma once
// The game's saved state: typed values (32-bit integers, floats, strings) under string keys.
//
// Store DOES: return the caller's default for a key that is absent or holds another type; commit
//   every write at once in the persistent back ends, so a value written survives a crash of the
//   process; keep a process-wide current store for game code (Current()).
//   group writes into one commit while a Store::Batch lives (all of them survive a crash, or none);
//   warn once per key, naming it, when a value of another type is read as absent.
// Store DOES NOT: convert between types (a float is never read as an integer, "3" never as 3);
//   synchronise threads (use it from the main thread only); choose a back end (the application
//   installs one with SetCurrent()); throw. A failure of the back end is logged with Log::Error
//   and the call returns as if the key were absent.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The order matches StoreValue's alternatives, so a value's index is its type.
enum class StoreType { Int, Float, String };
using StoreValue = std::variant<int, float, std::string>;

inline StoreType TypeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index());
}

// The type's name where stored values are written out as JSON: "int", "float" or "string".
inline const char* TypeKeyword(StoreType type) {
    switch (type) {
    case StoreType::Int:
        return "int";
    case StoreType::Float:
        return "float";
    case StoreType::String:
        return "string";
    }
    return "unknown";
}

struct StoreEntry {
    std::string key;
    StoreType type;
    StoreValue value;

    bool operator==(const StoreEntry&) const = default;
};

class Store {
public:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    virtual ~Store() = default;

    // A key that is absent, or holds a value of another type, gives the default; a value of another
    // type is left as it is, and the first such read of a key logs a warning naming it.
    int GetInt(std::string_view key, int defaultValue = 0) noexcept;
    float GetFloat(std::string_view key, float defaultValue = 0.f) noexcept;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") noexcept;

    // Each call is committed before it returns. Setting a key that holds another type replaces it.
    void SetInt(std::string_view key, int value) noexcept;
    void SetFloat(std::string_view key, float value) noexcept;
    void SetString(std::string_view key, std::string_view value) noexcept;

    bool HasKey(std::string_view key) noexcept;    // true whatever the type of the value
    void DeleteKey(std::string_view key) noexcept; // an absent key is not an error
    void DeleteAll() noexcept;

    // Every readable entry, sorted by key (byte order), for dumping a save.
    std::vector<StoreEntry> Entries() noexcept;

    // Every write and deletion made while a Batch lives is committed together when the outermost
    // Batch of the store ends: a crash leaves all of them or none. Reads inside see the writes.
    //     { Store::Batch batch(store); store.SetInt("cli_", 3); store.SetInt("cln_", 4); }
    class Batch {
    public:
        explicit Batch(Store& store) noexcept;
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& _store;
    };

    // The store game code uses. Until SetCurrent() installs one, a process-wide memory store.
    static Store& Current() noexcept;
    // Installs `store` as the current one and returns the previous one (nullptr when it was the
    // default memory store), so a caller can put it back. nullptr restores the default store, whose
    // contents are kept. The store is not owned: it must outlive its time as the current store.
    static Store* SetCurrent(Store* store) noexcept;

protected:
    // What each back end provides. Read gives nothing for an absent key, or for one whose value it
    // cannot read (the back end reports why). ReadAll need not be sorted. These may throw (an
    // allocation that fails); the public calls above catch it, log it and carry on.
    virtual std::optional<StoreValue> Read(std::string_view key) = 0;
    virtual void Write(std::string_view key, const StoreValue& value) = 0;
    virtual bool Contains(std::string_view key) = 0;
    virtual void Erase(std::string_view key) = 0;
    virtual void EraseAll() = 0;
    virtual std::vector<StoreEntry> ReadAll() = 0;
    // The outermost Batch begins and ends; a back end without transactions commits each write.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

private:
    template <class T> T Get(std::string_view key, T defaultValue) noexcept;

    int _batchDepth = 0;
    std::set<std::string, std::less<>> _wrongTypeWarned; // keys already reported
};

} // namespace engine
