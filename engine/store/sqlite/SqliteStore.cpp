#include "engine/store/sqlite/SqliteStore.h"

// Sections:
//   helpers       statements, result codes, moving an unreadable file aside
//   opening       Open, Connect
//   reading       Read, Contains, ReadAll, ValueAt
//   writing       Write, Erase, EraseAll

#include "engine/base/Log.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <sqlite3.h>

namespace engine {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// helpers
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

SqliteStore::OpenResult Failure(std::string message, std::string movedTo = {}) {
    Log::Error(message);
    return {nullptr, std::move(message), std::move(movedTo)};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// opening

struct SqliteStore::Attempt {
    std::unique_ptr<SqliteStore> store; // set when the database is ready
    bool unreadable = false;            // the file is not a readable database
    std::string error;
};

SqliteStore::SqliteStore(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {_select, _exists, _upsert, _delete, _deleteAll, _list}) {
        sqlite3_finalize(statement);
    }
    if (sqlite3_close(_db) != SQLITE_OK) {
        Log::Error(fmt::format("save file {}: cannot close it: {}", _path, sqlite3_errmsg(_db)));
    }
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

        Attempt first = Connect(path);
        if (first.store) {
            return {std::move(first.store), std::nullopt, {}};
        }
        if (!first.unreadable) {
            return Failure(fmt::format("cannot open save file {}: {}", path, first.error));
        }

        std::string movedTo;
        std::string moveError;
        if (!MoveAside(path, movedTo, moveError)) {
            return Failure(fmt::format("save file {} is not a readable database ({}), and it could not be "
                                       "moved aside: {}",
                                       path, first.error, moveError),
                           movedTo);
        }
        Attempt fresh = Connect(path);
        if (!fresh.store) {
            return Failure(fmt::format("save file {} is not a readable database ({}); moved it to {}, but "
                                       "cannot start an empty save: {}",
                                       path, first.error, movedTo, fresh.error),
                           movedTo);
        }
        std::string message = fmt::format("save file {} is not a readable database ({}); moved it to {} and "
                                          "started with an empty save",
                                          path, first.error, movedTo);
        Log::Warning(message);
        return {std::move(fresh.store), std::move(message), std::move(movedTo)};
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot open save file {}: {}", path, e.what()));
    }
}

// One try at opening the file as it is. An unreadable file is left byte for byte as it was found:
// the integrity check runs before anything that could write, and a connection given up on does not
// checkpoint its journal into the file when it closes. The journal switches to WAL (which rewrites
// the header) only once the file has proved to be a save we can use.
SqliteStore::Attempt SqliteStore::Connect(const std::string& path) {
    sqlite3* db = nullptr;
    const int openCode =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(false, sqlite3_errstr(SQLITE_READONLY));
    }

    std::string check;
    if (int rc = Run(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) {
        return failWith(rc);
    }
    if (check != "ok") {
        return fail(true, OneLine(check));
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

// ---------------------------------------------------------------------------------------------
// reading

// Steps a statement once; an error is logged with the key and the file. True for a row or done.
bool SqliteStore::Step(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return true;
    }
    Log::Error(fmt::format("save file {}: cannot {} key '{}': {}", _path, action, key, sqlite3_errmsg(_db)));
    return false;
}

std::optional<StoreValue> SqliteStore::Read(std::string_view key) {
    StatementUse use(_select);
    BindText(_select, 1, key);
    if (!Step(_select, "read", key) || sqlite3_data_count(_select) == 0) {
        return std::nullopt;
    }
    return ValueAt(_select, 0, key);
}

bool SqliteStore::Contains(std::string_view key) {
    StatementUse use(_exists);
    BindText(_exists, 1, key);
    return Step(_exists, "read", key) && sqlite3_data_count(_exists) > 0;
}

std::vector<StoreEntry> SqliteStore::ReadAll() {
    StatementUse use(_list);
    std::vector<StoreEntry> entries;
    for (;;) {
        if (!Step(_list, "list", "*") || sqlite3_data_count(_list) == 0) {
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_list, 0));
        std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(_list, 0)));
        if (std::optional<StoreValue> value = ValueAt(_list, 1, key)) {
            const StoreType type = TypeOf(*value);
            entries.push_back({std::move(key), type, std::move(*value)});
        }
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

// ---------------------------------------------------------------------------------------------
// writing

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

void SqliteStore::Write(std::string_view key, const StoreValue& value) {
    StatementUse use(_upsert);
    BindText(_upsert, 1, key);
    int rc = SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(_upsert, 2, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_double(_upsert, 2, static_cast<double>(*f));
    } else {
        rc = BindText(_upsert, 2, std::get<std::string>(value));
    }
    if (rc != SQLITE_OK) {
        Log::Error(fmt::format("save file {}: cannot write key '{}': {}", _path, key, sqlite3_errstr(rc)));
        return;
    }
    if (Step(_upsert, "write", key)) {
        WarnIfMoved(key);
    }
}

void SqliteStore::Erase(std::string_view key) {
    StatementUse use(_delete);
    BindText(_delete, 1, key);
    if (Step(_delete, "delete", key)) {
        WarnIfMoved(key);
    }
}

void SqliteStore::EraseAll() {
    StatementUse use(_deleteAll);
    if (Step(_deleteAll, "delete", "*")) {
        WarnIfMoved("*");
    }
}

} // namespace engine
