#include "engine/store/sqlite/SqliteStore.h"

// Sections:
//   helpers       statements, result codes, moving an unreadable file aside, the lock, the layout
//   opening       Open, OpenReadOnly, Connect
//   reading       Read, Contains, ReadAll, ValueAt
//   writing       Write, Erase, EraseAll, batches, keeping what the file refuses

#include "engine/base/Log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------- helpers
namespace {
constexpr int BUSY_TIMEOUT_MS = 1000; // how long to wait for another process writing the same save

// Files SQLite keeps next to a database; they belong to it and move with it.
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

bool IsUnreadable(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A statement borrowed for one call: reset and unbound when the call is done, so no read stays
// open between calls and no bound text outlives the string it points into.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

private:
    sqlite3_stmt* _statement;
};

// An empty view may have no data pointer, and SQLite binds a null pointer as NULL, not as "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a statement to its end; the first column of its first row, if any, goes to `firstValue`.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    bool first = true;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && first && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `path` and its companions to `<path>.corrupt-<time>[-n]`, a name nothing else uses.
// Nothing is ever deleted: the player (or we) may want the old save back.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    auto taken = [](const std::string& candidate) {
        if (Exists(candidate)) {
            return true;
        }
        for (const char* suffix : COMPANIONS) {
            if (Exists(candidate + suffix)) {
                return true;
            }
        }
        return false;
    };
    for (int n = 1; taken(target); ++n) {
        target = fmt::format("{}-{}", base, n);
    }

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = fmt::format("cannot rename it to {}: {}", target, ec.message());
        return false;
    }
    movedTo = target;
    // A journal left behind would be replayed into the new, empty database.
    for (const char* suffix : COMPANIONS) {
        if (Exists(path + suffix)) {
            fs::rename(path + suffix, target + suffix, ec);
            if (ec) {
                error = fmt::format("moved it to {} but cannot move {}{}: {}", target, path, suffix,
                                    ec.message());
                return false;
            }
        }
    }
    return true;
}

// The save's lock: an advisory lock on the file itself, through a descriptor of our own (SQLite's
// own locks are of another kind and do not interact with it). It goes with the descriptor, so a
// game that dies releases it. -1 and no error: nothing to lock (the open fails later and says why).
enum class Lock { Taken, InUse, None };
Lock TakeLock(const std::string& path, int& fd, std::string& error) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Lock::None;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        fd = -1;
        if (code == EWOULDBLOCK) {
            return Lock::InUse;
        }
        error = std::strerror(code);
        return Lock::None;
    }
    return Lock::Taken;
}

void ReleaseLock(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool SameWord(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// A file that holds anything but the game's one table, exactly as the game makes it, is not our
// save: writes into another layout fail one by one, so it is treated as damaged. Gives what is
// wrong, or nothing for our table or an empty database. `rc` is set when SQLite itself failed.
std::optional<std::string> ForeignLayout(sqlite3* db, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                            -1, &statement, nullptr);
    bool hasTable = false;
    std::string other;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string type = ColumnText(statement, 0);
        const std::string name = ColumnText(statement, 1);
        if (type == "table" && name == "kv") {
            hasTable = true;
        } else if (other.empty()) {
            other = fmt::format("a {} '{}' the game does not make", type, name);
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        return std::nullopt;
    }
    rc = SQLITE_OK;
    if (!other.empty()) {
        return "it holds " + other;
    }
    if (!hasTable) {
        return std::nullopt;
    }

    // The table's kind (STRICT, WITHOUT ROWID) and its two columns, in order.
    statement = nullptr;
    std::string shape;
    rc = sqlite3_prepare_v2(
        db, "SELECT ncol, wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'kv'", -1,
        &statement, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_int(statement, 0) != 2 || sqlite3_column_int(statement, 1) != 1 ||
            sqlite3_column_int(statement, 2) != 1) {
            shape = fmt::format("{} columns{}{}", sqlite3_column_int(statement, 0),
                                sqlite3_column_int(statement, 2) ? "" : ", not STRICT",
                                sqlite3_column_int(statement, 1) ? "" : ", with row ids");
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) {
        return std::nullopt;
    }
    if (shape.empty()) {
        statement = nullptr;
        rc = sqlite3_prepare_v2(
            db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid", -1,
            &statement, nullptr);
        const struct {
            const char* name;
            const char* type;
            int notNull;
            int key;
        } expected[] = {{"k", "TEXT", 1, 1}, {"v", "ANY", 0, 0}};
        int row = 0;
        while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW && row < 2) {
            const auto& want = expected[row++];
            if (!SameWord(ColumnText(statement, 0), want.name) ||
                !SameWord(ColumnText(statement, 1), want.type) ||
                sqlite3_column_int(statement, 2) != want.notNull ||
                sqlite3_column_int(statement, 3) != want.key) {
                shape = fmt::format("column {} is {} {}", row, ColumnText(statement, 0),
                                    ColumnText(statement, 1));
                break;
            }
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            return std::nullopt;
        }
    }
    if (!shape.empty()) {
        return "its table kv is not the game's (" + shape + ")";
    }
    return std::nullopt;
}

SqliteStore::OpenResult Failure(std::string message, std::string movedTo = {}) {
    Log::Error(message);
    return {nullptr, std::move(message), std::move(movedTo)};
}
} // namespace

// ---------------------------------------------------------------------------- opening

struct SqliteStore::Attempt {
    std::unique_ptr<SqliteStore> store; // set when the database is ready
    bool unreadable = false;            // the file is not a readable database
    std::string error;
};

SqliteStore::SqliteStore(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

SqliteStore::~SqliteStore() {
    if (_inTransaction) {
        EndBatch();
    }
    if (HasUnsavedChanges() && !RetryUnsaved()) {
        Log::Error(fmt::format("save file {}: {} changes could not be saved ({}); the file keeps the game as "
                               "it was before them",
                               _path, _unsaved.size() + (_unsavedEraseAll ? 1 : 0), _unsavedReason));
    }
    for (sqlite3_stmt* statement : {_select, _exists, _upsert, _delete, _deleteAll, _list}) {
        sqlite3_finalize(statement);
    }
    if (sqlite3_close(_db) != SQLITE_OK) {
        Log::Error(fmt::format("save file {}: cannot close it: {}", _path, sqlite3_errmsg(_db)));
    }
    ReleaseLock(_lockFd); // only now: the database is closed
}

SqliteStore::OpenResult SqliteStore::Open(const std::string& path) noexcept {
    try {
        if (path.empty()) {
            // SQLite would open a temporary database that vanishes on close.
            return Failure("cannot open save file: no path given");
        }
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) {
            std::error_code ec;
            fs::create_directories(parent, ec);
            if (ec) {
                return Failure(fmt::format("cannot open save file {}: cannot create the folder {}: {}", path,
                                           parent.string(), ec.message()));
            }
        }

        // Before anything reads or moves the file: a second game must leave the first one's alone.
        int lockFd = -1;
        std::string lockError;
        if (TakeLock(path, lockFd, lockError) == Lock::InUse) {
            return Failure(fmt::format("save file {} is in use by another game that is running", path));
        }
        Attempt first = Connect(path, false);
        if (first.store) {
            first.store->_lockFd = lockFd;
            return {std::move(first.store), std::nullopt, {}};
        }
        if (!first.unreadable) {
            ReleaseLock(lockFd);
            return Failure(fmt::format("cannot open save file {}: {}", path, first.error));
        }

        std::string movedTo;
        std::string moveError;
        if (!MoveAside(path, movedTo, moveError)) {
            ReleaseLock(lockFd);
            return Failure(fmt::format("save file {} is not a readable database ({}), and it could not be "
                                       "moved aside: {}",
                                       path, first.error, moveError),
                           movedTo);
        }
        // The lock went with the moved file; the fresh one takes its own.
        ReleaseLock(lockFd);
        if (TakeLock(path, lockFd, lockError) == Lock::InUse) {
            return Failure(fmt::format("save file {} is in use by another game that is running", path),
                           movedTo);
        }
        Attempt fresh = Connect(path, false);
        if (!fresh.store) {
            ReleaseLock(lockFd);
            return Failure(fmt::format("save file {} is not a readable database ({}); moved it to {}, but "
                                       "cannot start an empty save: {}",
                                       path, first.error, movedTo, fresh.error),
                           movedTo);
        }
        fresh.store->_lockFd = lockFd;
        std::string message = fmt::format("save file {} is not a readable database ({}); moved it to {} and "
                                          "started with an empty save",
                                          path, first.error, movedTo);
        Log::Warning(message);
        return {std::move(fresh.store), std::move(message), std::move(movedTo)};
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot open save file {}: {}", path, e.what()));
    }
}

SqliteStore::OpenResult SqliteStore::OpenReadOnly(const std::string& path) noexcept {
    try {
        std::error_code ec;
        if (path.empty() || !fs::is_regular_file(path, ec)) {
            return {nullptr, fmt::format("there is no save file at {}", path), {}};
        }
        Attempt attempt = Connect(path, true);
        if (!attempt.store) {
            return {nullptr,
                    fmt::format("save file {} {}: {}", path,
                                attempt.unreadable ? "is not a readable save" : "cannot be read",
                                attempt.error),
                    {}};
        }
        return {std::move(attempt.store), std::nullopt, {}};
    } catch (const std::exception& e) {
        return {nullptr, fmt::format("cannot read save file {}: {}", path, e.what()), {}};
    }
}

// One try at opening the file as it is. An unreadable file is left byte for byte as it was found:
// the integrity check runs before anything that could write, and a connection given up on does not
// checkpoint its journal into the file when it closes. The journal switches to WAL (which rewrites
// the header) only once the file has proved to be a save we can use.
// Read-only, nothing is created, prepared for writing or switched: the file stays as it is.
SqliteStore::Attempt SqliteStore::Connect(const std::string& path, bool readOnly) {
    sqlite3* db = nullptr;
    const int openCode = sqlite3_open_v2(
        path.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
        nullptr);
    if (openCode != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(openCode);
        sqlite3_close(db);
        return {nullptr, IsUnreadable(openCode), std::move(error)};
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, db));
    auto fail = [db](bool unreadable, std::string error) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return Attempt{nullptr, unreadable, std::move(error)};
    };
    auto failWith = [&](int rc) { return fail(IsUnreadable(rc), sqlite3_errmsg(db)); };

    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // SQLite quietly falls back to reading a file it may not write; a save that cannot be saved is
    // no save.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
        return fail(false, sqlite3_errstr(SQLITE_READONLY));
    }

    std::string check;
    if (int rc = Run(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) {
        return failWith(rc);
    }
    if (check != "ok") {
        return fail(true, OneLine(check));
    }
    int layoutCode = SQLITE_OK;
    if (std::optional<std::string> foreign = ForeignLayout(db, layoutCode)) {
        return fail(true, *foreign);
    }
    if (layoutCode != SQLITE_OK) {
        return failWith(layoutCode);
    }
    if (readOnly) {
        // A file without the table yet is an empty save: nothing to prepare.
        for (auto [statement, sql] : {std::pair{&store->_select, "SELECT v FROM kv WHERE k = ?1"},
                                      std::pair{&store->_exists, "SELECT 1 FROM kv WHERE k = ?1"},
                                      std::pair{&store->_list, "SELECT k, v FROM kv"}}) {
            sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        }
        return {std::move(store), false, {}};
    }

    if (int rc = Run(
            db, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY NOT NULL, v ANY) STRICT, WITHOUT ROWID");
        rc != SQLITE_OK) {
        return failWith(rc);
    }

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&store->_select, "SELECT v FROM kv WHERE k = ?1"},
        {&store->_exists, "SELECT 1 FROM kv WHERE k = ?1"},
        {&store->_upsert, "INSERT INTO kv(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v"},
        {&store->_delete, "DELETE FROM kv WHERE k = ?1"},
        {&store->_deleteAll, "DELETE FROM kv"},
        {&store->_list, "SELECT k, v FROM kv"},
    };
    for (const auto& [statement, sql] : statements) {
        if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            rc != SQLITE_OK) {
            return failWith(rc);
        }
    }

    std::string journalMode;
    if (int rc = Run(db, "PRAGMA journal_mode=WAL", &journalMode); rc != SQLITE_OK) {
        return failWith(rc);
    }
    if (journalMode != "wal") {
        Log::Warning(fmt::format("save file {}: cannot use a write-ahead log (journal mode is {})", path,
                                 journalMode));
    }
    if (int rc = Run(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) {
        return failWith(rc);
    }
    return {std::move(store), false, {}};
}

// ---------------------------------------------------------------------------- reading

// Steps a statement once; an error is logged with the key and the file. True for a row or done.
bool SqliteStore::Step(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return true;
    }
    if (_quiet) {
        return false;
    }
    Log::Error(fmt::format("save file {}: cannot {} key '{}': {}", _path, action, key, sqlite3_errmsg(_db)));
    return false;
}

std::optional<StoreValue> SqliteStore::Read(std::string_view key) {
    if (const Change* change = Overlay(key)) {
        return *change;
    }
    if (!_select) {
        return std::nullopt;
    }
    StatementUse use(_select);
    BindText(_select, 1, key);
    if (!Step(_select, "read", key) || sqlite3_data_count(_select) == 0) {
        return std::nullopt;
    }
    return ValueAt(_select, 0, key);
}

bool SqliteStore::Contains(std::string_view key) {
    if (const Change* change = Overlay(key)) {
        return change->has_value();
    }
    if (!_exists) {
        return false;
    }
    StatementUse use(_exists);
    BindText(_exists, 1, key);
    return Step(_exists, "read", key) && sqlite3_data_count(_exists) > 0;
}

std::vector<StoreEntry> SqliteStore::ReadAll() {
    std::vector<StoreEntry> entries;
    if (!_list) {
        return entries;
    }
    StatementUse use(_list);
    for (;;) {
        if (!Step(_list, "list", "*") || sqlite3_data_count(_list) == 0) {
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_list, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(_list, 0)));
        if (Overlay(key)) {
            continue; // memory has the newer word, added below
        }
        if (std::optional<StoreValue> value = ValueAt(_list, 1, key)) {
            const StoreType type = TypeOf(*value);
            entries.push_back({std::move(key), type, std::move(*value)});
        }
    }
    auto addKept = [&entries](const std::map<std::string, Change, std::less<>>& kept) {
        for (const auto& [key, change] : kept) {
            if (change) {
                entries.push_back({key, TypeOf(*change), *change});
            }
        }
    };
    if (_inTransaction && _batchFailed) {
        addKept(_batch);
    } else {
        addKept(_unsaved);
    }
    return entries;
}

// The value's own storage class decides its type; SQLite is never asked to convert. A value the
// game did not write (a blob, an integer or real out of range, edited in by hand) is reported and
// treated as unreadable rather than bent into something it is not.
std::optional<StoreValue> SqliteStore::ValueAt(sqlite3_stmt* statement, int column, std::string_view key) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return StoreValue(static_cast<int>(value));
        }
        Log::Warning(fmt::format("save file {}: key '{}' holds {}, beyond a 32-bit integer; ignoring it",
                                 _path, key, value));
        return std::nullopt;
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement, column);
        if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
            return StoreValue(static_cast<float>(value));
        }
        Log::Warning(
            fmt::format("save file {}: key '{}' holds {}, beyond a float; ignoring it", _path, key, value));
        return std::nullopt;
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return StoreValue(std::in_place_type<std::string>, text ? text : "",
                          static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL:
        // SQLite stores a NaN as NULL, and NaN is the only thing the game writes that becomes NULL.
        return StoreValue(std::numeric_limits<float>::quiet_NaN());
    default:
        Log::Warning(fmt::format(
            "save file {}: key '{}' holds a blob, which the game does not store; ignoring it", _path, key));
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------- writing

// A save file deleted or renamed while the game runs still takes writes (into the old file), so
// SQLite reports nothing; these writes will not be found at the path next time, and we say so.
void SqliteStore::WarnIfMoved(std::string_view key) {
    int moved = 0;
    if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        Log::Error(fmt::format("save file {} was moved or deleted while the game was running; key '{}' is "
                               "not saved there",
                               _path, key));
    }
}

bool SqliteStore::Apply(std::string_view key, const Change& change) {
    if (!change) {
        StatementUse use(_delete);
        BindText(_delete, 1, key);
        return Step(_delete, "delete", key);
    }
    StatementUse use(_upsert);
    BindText(_upsert, 1, key);
    int rc = SQLITE_OK;
    if (const int* i = std::get_if<int>(&*change)) {
        rc = sqlite3_bind_int(_upsert, 2, *i);
    } else if (const float* f = std::get_if<float>(&*change)) {
        rc = sqlite3_bind_double(_upsert, 2, static_cast<double>(*f));
    } else {
        rc = BindText(_upsert, 2, std::get<std::string>(*change));
    }
    if (rc != SQLITE_OK) {
        if (!_quiet) {
            Log::Error(
                fmt::format("save file {}: cannot write key '{}': {}", _path, key, sqlite3_errstr(rc)));
        }
        return false;
    }
    return Step(_upsert, "write", key);
}

bool SqliteStore::ApplyEraseAll() {
    StatementUse use(_deleteAll);
    return Step(_deleteAll, "delete", "*");
}

bool SqliteStore::Exec(const char* sql) {
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const SqliteStore::Change* SqliteStore::Overlay(std::string_view key) const {
    static const Change absent;
    if (_inTransaction && _batchFailed) {
        if (auto it = _batch.find(key); it != _batch.end()) {
            return &it->second;
        }
        if (_batchEraseAll) {
            return &absent;
        }
    }
    if (auto it = _unsaved.find(key); it != _unsaved.end()) {
        return &it->second;
    }
    return _unsavedEraseAll ? &absent : nullptr;
}

// Once one change waits in memory, every later one waits with it: the file is saved again only
// all at once, so it never holds a later change without an earlier one.
void SqliteStore::Record(std::string_view key, Change change) {
    if (!_upsert) {
        Log::Error(fmt::format("save file {}: opened for reading only; key '{}' is not written", _path, key));
        return;
    }
    if (_inTransaction) {
        if (!_batchFailed && !Apply(key, change)) {
            _batchFailed = true;
            _unsavedReason = sqlite3_errmsg(_db);
        }
        _batch.insert_or_assign(std::string(key), std::move(change));
        return;
    }
    if (HasUnsavedChanges()) {
        KeepUnsaved(key, std::move(change));
        RetryIfDue();
        return;
    }
    if (Apply(key, change)) {
        WarnIfMoved(key);
        return;
    }
    _unsavedReason = sqlite3_errmsg(_db);
    KeepUnsaved(key, std::move(change));
    ReportSavingStopped(key);
}

void SqliteStore::RecordEraseAll() {
    if (!_deleteAll) {
        Log::Error(fmt::format("save file {}: opened for reading only; nothing is deleted", _path));
        return;
    }
    if (_inTransaction) {
        if (!_batchFailed && !ApplyEraseAll()) {
            _batchFailed = true;
            _unsavedReason = sqlite3_errmsg(_db);
        }
        _batch.clear();
        _batchEraseAll = true;
        return;
    }
    const bool wasSaving = !HasUnsavedChanges();
    if (wasSaving && ApplyEraseAll()) {
        WarnIfMoved("*");
        return;
    }
    if (wasSaving) {
        _unsavedReason = sqlite3_errmsg(_db);
    }
    _unsaved.clear();
    _unsavedEraseAll = true;
    if (wasSaving) {
        ReportSavingStopped("*");
    } else {
        RetryIfDue();
    }
}

void SqliteStore::KeepUnsaved(std::string_view key, Change change) {
    _unsaved.insert_or_assign(std::string(key), std::move(change));
}

void SqliteStore::KeepBatchUnsaved() {
    if (_batchEraseAll) {
        _unsaved.clear();
        _unsavedEraseAll = true;
    }
    for (auto& [key, change] : _batch) {
        KeepUnsaved(key, std::move(change));
    }
}

void SqliteStore::ReportSavingStopped(std::string_view key) {
    _lastRetry = std::chrono::steady_clock::now();
    Log::Error(fmt::format("save file {}: cannot save key '{}' ({}); the file keeps the game as it was, the "
                           "game goes on and tries to save again every {:g} s",
                           _path, key, _unsavedReason, RETRY_SECONDS));
}

void SqliteStore::RetryIfDue() {
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - _lastRetry).count() >= RETRY_SECONDS) {
        RetryUnsaved();
    }
}

bool SqliteStore::RetryUnsaved() noexcept {
    if (!HasUnsavedChanges()) {
        return true;
    }
    if (_inTransaction) {
        return false; // the batch's end retries
    }
    _lastRetry = std::chrono::steady_clock::now();
    _quiet = true;
    bool saved = Exec("BEGIN IMMEDIATE");
    if (saved && _unsavedEraseAll) {
        saved = ApplyEraseAll();
    }
    for (auto it = _unsaved.begin(); saved && it != _unsaved.end(); ++it) {
        saved = Apply(it->first, it->second);
    }
    saved = saved && Exec("COMMIT");
    if (!saved && !sqlite3_get_autocommit(_db)) {
        Exec("ROLLBACK");
    }
    _quiet = false;
    if (!saved) {
        return false;
    }
    const std::size_t count = _unsaved.size() + (_unsavedEraseAll ? 1 : 0);
    _unsaved.clear();
    _unsavedEraseAll = false;
    Log::Info(fmt::format("save file {}: saving works again; {} kept changes are saved", _path, count));
    return true;
}

void SqliteStore::BeginBatch() {
    // While changes wait in memory, the batch waits with them (and is saved with them).
    if (HasUnsavedChanges() || !_upsert) {
        return;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        Log::Error(fmt::format("save file {}: cannot begin a transaction: {}; the writes go one by one",
                               _path, sqlite3_errmsg(_db)));
        return;
    }
    _inTransaction = true;
    _batchFailed = false;
    _batchEraseAll = false;
    _batch.clear();
}

void SqliteStore::EndBatch() {
    if (!_inTransaction) {
        return;
    }
    bool committed = !_batchFailed && Exec("COMMIT");
    if (!committed && !_batchFailed) {
        _unsavedReason = sqlite3_errmsg(_db);
    }
    if (!committed && !sqlite3_get_autocommit(_db)) {
        Exec("ROLLBACK");
    }
    _inTransaction = false;
    if (committed) {
        WarnIfMoved(_batch.empty() ? std::string_view("*") : std::string_view(_batch.begin()->first));
    } else {
        const std::string first = _batch.empty() ? "*" : _batch.begin()->first;
        KeepBatchUnsaved();
        ReportSavingStopped(first);
    }
    _batch.clear();
    _batchEraseAll = false;
    _batchFailed = false;
}

void SqliteStore::Write(std::string_view key, const StoreValue& value) {
    Record(key, value);
}

void SqliteStore::Erase(std::string_view key) {
    Record(key, std::nullopt);
}

void SqliteStore::EraseAll() {
    RecordEraseAll();
}

} // namespace engine
