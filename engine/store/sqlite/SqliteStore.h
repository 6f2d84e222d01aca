#pragma once
// The desktop store: a SQLite database file holding one row per key.
//
// SqliteStore DOES: commit every write in its own transaction (WAL journal, synchronous=NORMAL), so
//   a value whose Set call has returned survives the process being killed; only a power cut can
//   lose the last writes. Commit the writes of a Store::Batch in one transaction. Create the
//   missing folders of the path. Move aside a file that is not a readable save of this game (not a
//   database, damaged, or holding tables of another layout; renamed to
//   `<path>.corrupt-YYYYMMDD-HHMMSS`, never deleted) and start an empty save in its place. Hold an
//   exclusive lock on the file for the store's life, so a second game on the same save gets no
//   store ("in use") and cannot touch the first one's file.
// When a write fails (a full disk): the file keeps its last consistent content; that write and
//   every later one are kept in memory (reads see them) and retried together, in one transaction,
//   at most every RETRY_SECONDS; the first failure is logged once, naming the key, and
//   HasUnsavedChanges() tells the application to say so.
// SqliteStore DOES NOT: throw; repair a damaged file; let two threads share one store.
//
// Open() can give no store at all (a directory in the way, a read-only file, an unwritable folder,
// a save in use by another game). The caller then falls back to a MemoryStore and shows the
// player the message. OpenReadOnly() reads a save without changing anything on disk.
#include "engine/store/Store.h"

#include <chrono>
#include <map>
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

    static constexpr double RETRY_SECONDS = 5.0; // between tries to save what a failed write kept

    // Opens the save at `path`, creating it and its folders if needed. Call once at start-up.
    static OpenResult Open(const std::string& path) noexcept;
    // Opens an existing save for reading only: nothing is created, moved or rewritten, and no lock
    // is taken (a running game's save can be read). No store (and a message) when the file is
    // missing or is not a readable save; writes to the store fail and are logged.
    static OpenResult OpenReadOnly(const std::string& path) noexcept;

    ~SqliteStore() override; // one last try to save what is kept in memory

    const std::string& Path() const { return _path; }
    // Whether some writes are kept in memory only, because the file refused them, and why.
    bool HasUnsavedChanges() const { return !_unsaved.empty() || _unsavedEraseAll; }
    const std::string& UnsavedReason() const { return _unsavedReason; }
    // Tries now to save what is kept in memory; true when nothing is left unsaved.
    bool RetryUnsaved() noexcept;

protected:
    std::optional<StoreValue> Read(std::string_view key) override;
    void Write(std::string_view key, const StoreValue& value) override;
    bool Contains(std::string_view key) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;
    std::vector<StoreEntry> ReadAll() override;
    void BeginBatch() override;
    void EndBatch() override;

private:
    struct Attempt;
    using Change = std::optional<StoreValue>; // nullopt: the key was deleted

    SqliteStore(std::string path, sqlite3* db);
    static Attempt Connect(const std::string& path, bool readOnly);

    std::optional<StoreValue> ValueAt(sqlite3_stmt* statement, int column, std::string_view key);
    bool Step(sqlite3_stmt* statement, std::string_view action, std::string_view key); // false: logged
    void WarnIfMoved(std::string_view key);

    // One change to the file; false when it failed (logged only while saving works).
    bool Apply(std::string_view key, const Change& change);
    bool ApplyEraseAll();
    // Routes a change: into the file, or into memory while earlier changes wait there.
    void Record(std::string_view key, Change change);
    void RecordEraseAll();
    void KeepUnsaved(std::string_view key, Change change);
    void KeepBatchUnsaved();
    void ReportSavingStopped(std::string_view key);
    void RetryIfDue();
    // What memory knows of the key ahead of the file: nullptr when the file has the last word.
    const Change* Overlay(std::string_view key) const;
    bool Exec(const char* sql);

    std::string _path;
    sqlite3* _db = nullptr;
    int _lockFd = -1; // holds the save's lock; closed after the database

    // Writes the file refused, newest value per key, saved together once the file takes them.
    std::map<std::string, Change, std::less<>> _unsaved;
    bool _unsavedEraseAll = false; // a DeleteAll is among them: it comes first
    std::string _unsavedReason;    // SQLite's message for the write that failed first
    bool _quiet = false;           // retrying: failures are expected and not logged again
    std::chrono::steady_clock::time_point _lastRetry;
    // The batch being written: its changes, kept to move into memory should its commit fail.
    bool _inTransaction = false;
    bool _batchFailed = false;
    std::map<std::string, Change, std::less<>> _batch;
    bool _batchEraseAll = false;

    // Prepared once and kept for the life of the store.
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _exists = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _list = nullptr;
};

} // namespace engine
