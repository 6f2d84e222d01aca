#pragma once
// The desktop store: a SQLite database file holding one row per key.
//
// SqliteStore DOES: commit every write in its own transaction (WAL journal, synchronous=NORMAL), so
//   a value whose Set call has returned survives the process being killed; only a power cut can
//   lose the last writes. Create the missing folders of the path. Move aside a file that is not a
//   readable database (renamed to `<path>.corrupt-YYYYMMDD-HHMMSS`, never deleted) and start an
//   empty save in its place.
// SqliteStore DOES NOT: throw; retry a write that fails (it is logged with Log::Error, naming the
//   key, and the game goes on); repair a damaged file; let two threads share one store.
//
// Open() can give no store at all (a directory in the way, a read-only file, an unwritable folder).
// The caller then falls back to a MemoryStore and shows the player the message.
#include "engine/store/Store.h"

#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public Store {
public:
    struct OpenResult {
        std::unique_ptr<SqliteStore> store; // null when the file cannot be used
        std::optional<std::string> message; // what went wrong, for the player; already logged
        std::string movedTo;                // where an unreadable file was moved, else empty
    };

    // Opens the save at `path`, creating it and its folders if needed. Call once at start-up.
    static OpenResult Open(const std::string& path) noexcept;

    ~SqliteStore() override;

    const std::string& Path() const { return _path; }

protected:
    std::optional<StoreValue> Read(std::string_view key) override;
    void Write(std::string_view key, const StoreValue& value) override;
    bool Contains(std::string_view key) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    std::vector<StoreEntry> ReadAll() override;

private:
    struct Attempt;

    SqliteStore(std::string path, sqlite3* db);
    static Attempt Connect(const std::string& path);

    std::optional<StoreValue> ValueAt(sqlite3_stmt* statement, int column, std::string_view key);
    bool Step(sqlite3_stmt* statement, std::string_view action, std::string_view key); // false: logged
    void WarnIfMoved(std::string_view key);

    std::string _path;
    sqlite3* _db = nullptr;
    // Prepared once and kept for the life of the store.
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _exists = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _list = nullptr;
};

} // namespace engine
