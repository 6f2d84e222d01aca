// The SQLite back end: what survives closing, crashing and a full disk, and what happens to save
// files that cannot be read or opened.
#include "engine/store/sqlite/SqliteStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteStore;
using engine::StoreEntry;
using engine::StoreType;
using store_test::LogCapture;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

std::map<std::string, std::string> Snapshot(const fs::path& root);
void MakeDatabase(const std::string& path, const char* sql);

// Gives each test its own folder and log capture, plus helpers that leave a save in a known state:
// closed cleanly, switched to a rollback journal, or cut off by a crash.
class SqliteStoreTest : public ::testing::Test {
protected:
    // Opens `path` and expects it to go without a word.
    std::unique_ptr<SqliteStore> OpenClean(const std::string& path) {
        SqliteStore::OpenResult result = SqliteStore::Open(path);
        // A store alone does not prove a clean start, since a replaced save also yields one
        // together with a message. The text is read only if the check fails, when it is present.
        // ASSERT macros need a void function, so callers test the returned pointer themselves.
        EXPECT_FALSE(result.message) << *result.message;
        EXPECT_NE(result.store, nullptr);
        return std::move(result.store);
    }

    // A save as the game leaves it: several pages of rows, closed cleanly (no journal left over).
    // A save from a build that used a rollback journal differs only in its header.
    void WriteRealSave(const std::string& at, bool rollbackJournal = false) {
        std::unique_ptr<SqliteStore> store = OpenClean(at);
        ASSERT_NE(store, nullptr);
        // 400 values of 200 characters make at least 80,000 bytes, enough for the damage tests to
        // overwrite pages in the middle. Row i repeats one letter, so tile.0 is all 'a' and
        // tile.27 all 'b'.
        for (int i = 0; i < 400; ++i) {
            store->SetString("tile." + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
        // Closing the last connection merges the write-ahead log into the database and deletes it,
        // which the next check confirms. The journal mode can also only be changed once no other
        // connection is open.
        store.reset();
        ASSERT_FALSE(fs::exists(at + "-wal"));
        if (rollbackJournal) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(at.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
    }

    // The save as a crash leaves it: the last writes are only in the write-ahead log.
    void WriteCrashedSave(const std::string& at) {
        WriteRealSave(at);
        std::unique_ptr<SqliteStore> store = OpenClean(at);
        ASSERT_NE(store, nullptr);
        store->SetString("tile.0", "changed");
        // Both copies must be taken while the store is open, because closing it would move the
        // change into the main file and delete the log.
        fs::copy_file(at, at + ".snapshot");
        fs::copy_file(at + "-wal", at + ".snapshot-wal");
        store.reset();
        // Puts the earlier copies over the merged file, so the main file again lacks the last
        // change and the log beside it has it.
        fs::rename(at + ".snapshot", at);
        fs::rename(at + ".snapshot-wal", at + "-wal");
        // The shared index belongs to the closed connection, not to the restored pair. Removing a
        // file that is already gone is no error here.
        fs::remove(at + "-shm");
        ASSERT_GT(fs::file_size(at + "-wal"), 0u);
    }

    // Runs `child` in a forked process; returns its wait status.
    static int RunInChild(const std::function<int()>& child) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Leaves without running the exit handlers and static destructors inherited from the
            // test process, and without flushing its buffered output a second time.
            _exit(child());
        }
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }

    LogCapture log;
    TempDir dir;
    // Built from dir and therefore declared after it. No file exists at this path until a test
    // makes one.
    std::string path = dir.File("save.db");
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    const std::string nested = dir.File("profiles/player one/save.db"); // folders that do not exist yet
    {
        std::unique_ptr<SqliteStore> store = OpenClean(nested);
        ASSERT_NE(store, nullptr);
        store->SetInt("coins", 1250);
        store->SetFloat("speed", 0.1f);
        store->SetString("name", "已收集");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    std::unique_ptr<SqliteStore> store = OpenClean(nested);
    ASSERT_NE(store, nullptr);
    // Entries come back ordered by key, not in the order written, and the deleted key leaves no
    // trace. The float must return bit for bit.
    EXPECT_EQ(store->Entries(), (std::vector<StoreEntry>{{"coins", StoreType::Int, 1250},
                                                         {"name", StoreType::String, std::string("已收集")},
                                                         {"speed", StoreType::Float, 0.1f}}));
    EXPECT_TRUE(log.lines.empty());
}

// Other tools read the save, so its layout is a promise too: one row per key, typed.
TEST_F(SqliteStoreTest, FileHoldsOneTypedRowPerKey) {
    {
        std::unique_ptr<SqliteStore> store = OpenClean(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("i", 7);
        store->SetFloat("f", 0.1f);
        store->SetString("s", "seven");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // The third column compares each value with the bound number, which checks the stored float
    // inside SQLite instead of through a printed form.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT k, typeof(v), v = ?1 FROM kv ORDER BY k", -1, &statement, nullptr),
        SQLITE_OK);
    sqlite3_bind_double(statement, 1, static_cast<double>(0.1f)); // the float's value, not 0.1
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite's text pointers are valid only until the next step or finalize, so each row is
        // copied into a string.
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) + " " +
                       std::to_string(sqlite3_column_int(statement, 2)));
    }
    sqlite3_finalize(statement);
    std::string journalMode;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    journalMode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // Only the float equals the bound number. It is 0.1f widened to a double, about 0.1000000015,
    // so comparing with a plain 0.1 would give 0 here as well.
    EXPECT_EQ(rows, (std::vector<std::string>{"f real 1", "i integer 0", "s text 0"}));
    EXPECT_EQ(journalMode, "wal");
}

TEST_F(SqliteStoreTest, ValueWrittenJustBeforeAKillIsThere) {
    const int status = RunInChild([&] {
        SqliteStore::OpenResult result = SqliteStore::Open(path);
        if (!result.store) {
            return 2;
        }
        result.store->SetInt("coins", 1234);
        result.store->SetString("last", "written just before the kill");
        // This signal cannot be caught and runs no destructors, so the store gets no chance to
        // close. The return below is reached only if the signal did not work.
        raise(SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The child never closed the database: the values are only in its write-ahead log.
    EXPECT_TRUE(fs::exists(path + "-wal"));

    std::unique_ptr<SqliteStore> store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins"), 1234);
    EXPECT_EQ(store->GetString("last"), "written just before the kill");
}

// Values edited in by hand that the game could never have written are reported, not bent.
TEST_F(SqliteStoreTest, ValuesTheGameCannotHaveWrittenAreIgnoredWithAWarning) {
    // Opening once creates the table that the INSERT below relies on; the store must be gone
    // before another connection writes.
    OpenClean(path).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A blob is none of the three value types, 1099511627776 is 2 to the power of 40 and too big
    // for a 32-bit int, and 1e300 exceeds the largest float, about 3.4e38. The 'fine' row shows
    // that good neighbours still load.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES('blob', x'0102'), ('huge', 1099511627776), ('vast', 1e300),"
                           " ('fine', 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    std::unique_ptr<SqliteStore> store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(store->GetInt("huge", -1), -1);
    EXPECT_EQ(store->GetFloat("vast", -1.f), -1.f);
    // A rejected value still counts as a present key, although reads return the default and
    // Entries leaves it out.
    EXPECT_TRUE(store->HasKey("huge"));
    EXPECT_EQ(store->Entries(), (std::vector<StoreEntry>{{"fine", StoreType::Int, 5}}));
    for (const char* key : {"'blob'", "'huge'", "'vast'"}) {
        EXPECT_NE(log.Find(LogLevel::Warning, {path, key}), nullptr) << key;
    }
}

// ---------------------------------------------------------------------------- unreadable save files
// Save files that are not readable databases.

struct Damage {
    // Becomes part of the generated test name, so it must be unique and made of letters and digits
    // only.
    const char* name;
    std::function<void(SqliteStoreTest&, const std::string& path)> make;
};

// Equal size and seed give equal bytes, so a test can rebuild the content later instead of keeping
// it. The top byte is used because the low bits of such a generator repeat after short periods.
std::string Garbage(size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

size_t PageSize(const std::string& database) {
    // SQLite keeps the page size at offset 16, high byte first: bytes 0x10 and 0x00 give 16 * 256
    // = 4096. The casts stop bytes from 0x80 up from being sign-extended.
    return (static_cast<unsigned char>(database[16]) << 8) | static_cast<unsigned char>(database[17]);
}

// GoogleTest finds this overload by argument type and prints the name in failures instead of the
// struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Makes the protected helpers public, since the damage lambdas stand outside the class. They
// receive the base fixture and cast it down, which is valid because only this suite's tests pass
// themselves in.
class UnreadableSave : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {
public:
    using SqliteStoreTest::WriteCrashedSave;
    using SqliteStoreTest::WriteRealSave;
};

void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Pages count from zero: with first 2, count 2 and 4096-byte pages, bytes 8192 to 16383 are
// replaced. The first page with the header stays intact, so the file still looks like a database
// and the damage shows only when its content is read.
void OverwritePages(const std::string& path, size_t first, size_t count) {
    std::string bytes = ReadBytes(path);
    const size_t page = PageSize(bytes);
    // Demands more than two further pages behind the damaged range, so the garbage never reaches
    // or extends the end of the file.
    ASSERT_GT(bytes.size(), (first + count + 2) * page);
    bytes.replace(first * page, count * page, Garbage(count * page, 3));
    WriteBytes(path, bytes);
}

TEST_P(UnreadableSave, IsMovedAsideAndAnEmptySaveStarts) {
    GetParam().make(*this, path);
    // A failed ASSERT inside a helper returns only from that helper, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFatalFailure());
    // Both files are read before Open, which moves them away.
    const std::string original = ReadBytes(path);
    const bool hasWal = fs::exists(path + "-wal");
    const std::string originalWal = hasWal ? ReadBytes(path + "-wal") : "";

    SqliteStore::OpenResult result = SqliteStore::Open(path);

    ASSERT_NE(result.store, nullptr) << result.message.value_or("");
    ASSERT_TRUE(result.message);
    const std::string& message = *result.message;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(result.movedTo.rfind(path + ".corrupt-", 0), 0u) << result.movedTo;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(result.movedTo), std::string::npos) << message;
    EXPECT_NE(log.Find(LogLevel::Warning, {message}), nullptr);

    EXPECT_EQ(ReadBytes(result.movedTo), original) << "the moved file must be exactly what was found";
    if (hasWal) {
        // The log has to move under the same new name, because SQLite pairs a database with its
        // log by file name.
        EXPECT_EQ(ReadBytes(result.movedTo + "-wal"), originalWal);
    }

    EXPECT_TRUE(result.store->Entries().empty());
    // Writing, closing and reopening without a message shows that the replacement is a working
    // save and that the recovery does not repeat.
    result.store->SetInt("coins", 3);
    result.store.reset();
    std::unique_ptr<SqliteStore> reopened = OpenClean(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Entries(), (std::vector<StoreEntry>{{"coins", StoreType::Int, 3}}));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, UnreadableSave,
    ::testing::Values(
        Damage{"GarbageWithAJournal",
               [](SqliteStoreTest&, const std::string& path) {
                   // Not even the first bytes form a database header here, and the journal beside
                   // it is just as unreadable.
                   WriteBytes(path, Garbage(8192, 1));
                   WriteBytes(path + "-wal", Garbage(600, 2));
               }},
        Damage{"ShortText",
               [](SqliteStoreTest&, const std::string& path) { WriteBytes(path, "not a save\n"); }},
        Damage{"OverwrittenPages",
               [](SqliteStoreTest& test, const std::string& path) {
                   static_cast<UnreadableSave&>(test).WriteRealSave(path);
                   OverwritePages(path, 2, 2);
               }},
        // Closing the connection that found the damage must not checkpoint the journal into it.
        Damage{"OverwrittenPagesWithAJournal",
               [](SqliteStoreTest& test, const std::string& path) {
                   static_cast<UnreadableSave&>(test).WriteCrashedSave(path);
                   OverwritePages(path, 2, 2);
               }},
        // Switching such a file to a write-ahead log would rewrite its header before the damage shows.
        Damage{"OverwrittenPagesOfARollbackJournalSave",
               [](SqliteStoreTest& test, const std::string& path) {
                   static_cast<UnreadableSave&>(test).WriteRealSave(path, true);
                   OverwritePages(path, 2, 2);
               }},
        // Tables of another layout: every write would fail, so it is no save of ours.
        Damage{"TableOfAnotherShape", [](SqliteStoreTest&, const std::string& path) { MakeDatabase(path,
                   "CREATE TABLE kv(name TEXT, data BLOB); INSERT INTO kv VALUES('a', x'01')"); }},
        Damage{"ThreeColumns", [](SqliteStoreTest&, const std::string& path) { MakeDatabase(path,
                   "CREATE TABLE kv(a, b, c)"); }},
        Damage{"NoValueColumn", [](SqliteStoreTest&, const std::string& path) { MakeDatabase(path,
                   "CREATE TABLE kv(k TEXT PRIMARY KEY NOT NULL, w ANY) STRICT, WITHOUT ROWID"); }},
        Damage{"AView", [](SqliteStoreTest&, const std::string& path) { MakeDatabase(path,
                   "CREATE TABLE t(k, v); CREATE VIEW kv AS SELECT k, v FROM t"); }},
        Damage{"NotStrict", [](SqliteStoreTest&, const std::string& path) { MakeDatabase(path,
                   "CREATE TABLE kv(k TEXT PRIMARY KEY NOT NULL, v ANY) WITHOUT ROWID; "
                   "INSERT INTO kv VALUES('cln_', 4)"); }},
        Damage{"AnotherTableBeside", [](SqliteStoreTest&, const std::string& path) { MakeDatabase(path,
                   "CREATE TABLE kv(k TEXT PRIMARY KEY NOT NULL, v ANY) STRICT, WITHOUT ROWID; "
                   "CREATE TABLE scores(n)"); }},
        Damage{"Truncated",
               [](SqliteStoreTest& test, const std::string& path) {
                   static_cast<UnreadableSave&>(test).WriteRealSave(path);
                   // Cutting the file in half keeps its header, so it passes for a database until
                   // the missing pages are needed.
                   const std::string bytes = ReadBytes(path);
                   WriteBytes(path, bytes.substr(0, bytes.size() / 2));
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Builds the time part as the moved file's name carries it, in local time. Its fifteen characters
// and the terminator fit the buffer easily.
std::string LocalTimestamp(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST_F(SqliteStoreTest, MovedFileTakesANumberWhenTheNameIsInUse) {
    WriteBytes(path, Garbage(4096, 4));
    // Occupy the name for this second and the next ones, in case the clock ticks meanwhile.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> occupied;
    // Takes the names for the current second and the two after it, so Open meets a used name if it
    // runs within that span.
    for (int i = 0; i < 3; ++i) {
        occupied.push_back(path + ".corrupt-" + LocalTimestamp(now + i));
        WriteBytes(occupied.back(), "an earlier bad save");
    }

    SqliteStore::OpenResult result = SqliteStore::Open(path);

    ASSERT_NE(result.store, nullptr);
    // The first free number is appended to the name in use. Cutting the two characters "-1" off
    // must give back exactly one of the occupied names.
    EXPECT_EQ(result.movedTo.substr(result.movedTo.size() - 2), "-1") << result.movedTo;
    EXPECT_EQ(
        std::count(occupied.begin(), occupied.end(), result.movedTo.substr(0, result.movedTo.size() - 2)), 1);
    for (const std::string& earlier : occupied) {
        EXPECT_EQ(ReadBytes(earlier), "an earlier bad save");
    }
    EXPECT_EQ(ReadBytes(result.movedTo), Garbage(4096, 4));
}

// ---------------------------------------------------------------------------- files that cannot be opened
// Nothing is moved, and the caller gets a reason.

struct Obstacle {
    const char* name;
    // Returns the path instead of receiving one, because a target may lie outside the temporary
    // folder or be empty.
    std::function<std::string(const TempDir&)> make; // returns the path to open
    const char* reason;                              // text the message must contain
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.name;
}

class UnopenableSave : public ::testing::TestWithParam<Obstacle> {
protected:
    LogCapture log;
    TempDir dir;
};

// Every file under `root` with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders get a fixed marker, so a directory created or removed also makes two snapshots
        // differ.
        files[entry.path().string()] =
            entry.is_regular_file() ? ReadBytes(entry.path().string()) : "(folder)";
    }
    return files;
}

TEST_P(UnopenableSave, GivesNoStoreAndAMessage) {
    const std::string target = GetParam().make(dir);
    // Taken after the obstacle is in place, so only what Open does can show up as a difference.
    const std::map<std::string, std::string> before = Snapshot(dir.Path());

    SqliteStore::OpenResult result = SqliteStore::Open(target);

    EXPECT_EQ(result.store.get(), nullptr);
    ASSERT_TRUE(result.message);
    EXPECT_NE(result.message->find(target), std::string::npos) << *result.message;
    EXPECT_NE(result.message->find(GetParam().reason), std::string::npos) << *result.message;
    EXPECT_TRUE(result.movedTo.empty());
    // A refusal is logged as an error, while a damaged save that could be replaced is only a
    // warning.
    EXPECT_NE(log.Find(LogLevel::Error, {*result.message}), nullptr);
    EXPECT_EQ(Snapshot(dir.Path()), before) << "nothing may be moved, changed or created";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, UnopenableSave,
    ::testing::Values(Obstacle{"DirectoryInTheWay",
                               [](const TempDir& dir) {
                                   fs::create_directories(dir.File("save.db"));
                                   return dir.File("save.db");
                               },
                               "unable to open database file"},
                      Obstacle{"FileWhereAFolderShouldBe",
                               [](const TempDir& dir) {
                                   // A plain file takes the place of the parent folder, so that
                                   // folder cannot be created; the message has to name it.
                                   WriteBytes(dir.File("profiles"), "a file");
                                   return dir.File("profiles/save.db");
                               },
                               "profiles"},
                      // Not even root may create files in /proc.
                      Obstacle{"FolderThatTakesNoFiles",
                               [](const TempDir&) { return std::string("/proc/self/save.db"); },
                               "unable to open database file"},
                      Obstacle{"EmptyPath", [](const TempDir&) { return std::string(); }, "no path given"}),
    [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

// Permissions do not stop root, so these only mean something for an ordinary user.
TEST_F(SqliteStoreTest, ReadOnlySaveOrFolderGivesNoStore) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not apply to root";
    }
    WriteRealSave(path);
    fs::permissions(path, fs::perms::owner_read);
    SqliteStore::OpenResult readOnlyFile = SqliteStore::Open(path);
    // Write permission returns before any ASSERT can leave the test, and the same is done for the
    // folder below.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readOnlyFile.store, nullptr);
    ASSERT_TRUE(readOnlyFile.message);
    EXPECT_NE(readOnlyFile.message->find(path), std::string::npos) << *readOnlyFile.message;
    EXPECT_NE(readOnlyFile.message->find("readonly"), std::string::npos) << *readOnlyFile.message;

    const std::string locked = dir.File("locked");
    fs::create_directories(locked);
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    SqliteStore::OpenResult lockedFolder = SqliteStore::Open(locked + "/save.db");
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(lockedFolder.store, nullptr);
    ASSERT_TRUE(lockedFolder.message);
    EXPECT_NE(lockedFolder.message->find(locked + "/save.db"), std::string::npos) << *lockedFolder.message;
    EXPECT_TRUE(fs::is_empty(locked));
}

// ---------------------------------------------------------------------------- writes that fail later
// Writes that fail after a good start.

TEST_F(SqliteStoreTest, WritesAfterTheFileWasDeletedAreReportedByKey) {
    std::unique_ptr<SqliteStore> store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("before", 1);
    ASSERT_TRUE(log.lines.empty());

    // On POSIX systems an open file stays writable after its name is removed, so these writes
    // could succeed into a file nobody can open again. They must be reported instead, the deletion
    // as well as the new value.
    fs::remove(path);
    store->SetInt("coins", 5);
    store->DeleteKey("before");

    EXPECT_NE(log.Find(LogLevel::Error, {path, "'coins'"}), nullptr);
    EXPECT_NE(log.Find(LogLevel::Error, {path, "'before'"}), nullptr);
}

// A file size limit stands in for a full disk: writes into the journal fail the same way. The
// file keeps what it held; the game keeps its changes in memory, says so once and saves them all
// together once there is room again.
TEST_F(SqliteStoreTest, AFullDiskKeepsTheLastConsistentSaveAndSavesLaterChangesOnceThereIsRoom) {
    for (const bool roomAgain : {false, true}) {
        SCOPED_TRACE(roomAgain ? "room again" : "killed while full");
        // The store opened at the end of the previous pass is closed by now, so no journal of the
        // old save is left beside it.
        fs::remove(path);
        const int status = RunInChild([&] {
            std::unique_ptr<SqliteStore> store = SqliteStore::Open(path).store;
            if (!store) {
                return 2;
            }
            // Committed before the limit applies, so this is the value the killed pass must find
            // afterwards.
            store->SetInt("coins", 77);
            // Exceeding the limit raises this signal, which ends the process by default. Once it
            // is ignored, the write fails with an error that the store can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            // Only the soft limit is lowered, so the process may raise it again later. 64 KiB is
            // far below the 1 MiB value written next.
            limit.rlim_cur = 64 * 1024;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return 3;
            }
            store->SetString("big", std::string(1024 * 1024, 'x'));
            store->SetInt("coins", 80); // would fit, but must not reach the file without "big"
            {
                engine::Store::Batch batch(*store);
                store->SetInt("cli_", 1);
                store->SetInt("cln_", 2);
            }
            // Counted in the child, because its log is a copy made by the fork and the parent
            // never sees these lines.
            const int errors =
                static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                               [](const auto& l) { return l.level == LogLevel::Error; }));
            if (!log.Find(LogLevel::Error, {path, "'big'"}) || errors > 2) {
                return 4; // said once: SQLite's failure and what the game does about it
            }
            // The four entries are coins, big, cli_ and cln_. Reads must answer from memory here,
            // since the file still holds coins as 77.
            if (!store->HasUnsavedChanges() || !store->HasKey("big") || store->GetInt("coins") != 80 ||
                store->GetInt("cln_") != 2 || store->Entries().size() != 4) {
                return 5;
            }
            if (!roomAgain) {
                // Without destructors there is no last attempt to save, so the file shows exactly
                // what had been committed.
                raise(SIGKILL);
            }
            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            // Success means both that the retry reports it and that nothing is left pending.
            if (!store->RetryUnsaved() || store->HasUnsavedChanges()) {
                return 6;
            }
            return 0;
        });
        if (roomAgain) {
            ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 0)
                << "2: no store, 3: no limit, 4: not said once, 5: changes not kept, 6: not saved later";
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
        }

        std::unique_ptr<SqliteStore> store = OpenClean(path);
        ASSERT_NE(store, nullptr);
        if (roomAgain) {
            EXPECT_EQ(store->Entries().size(), 4u);
            EXPECT_EQ(store->GetInt("coins"), 80);
            EXPECT_EQ(store->GetString("big").size(), 1024u * 1024u);
        } else {
            // Not 80: that later write would have fitted, but saving it without "big" would leave
            // a state the game never had.
            EXPECT_EQ(store->Entries(), (std::vector<StoreEntry>{{"coins", StoreType::Int, 77}}));
        }
    }
}

// A process killed inside a batch leaves none of its writes; one that ends it leaves all.
TEST_F(SqliteStoreTest, ABatchIsCommittedWholeOrNotAtAll) {
    const int status = RunInChild([&] {
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(path).store;
        if (!store) {
            return 2;
        }
        {
            // Closes at the end of this scope, which commits cli_ as 1 and cln_ as 2.
            engine::Store::Batch batch(*store);
            store->SetInt("cli_", 1);
            {
                engine::Store::Batch inner(*store); // nested: the outer one commits
                store->SetInt("cln_", 2);
            }
            // The key was never set; deleting it must not spoil the rest of the batch.
            store->DeleteKey("tier");
        }
        // Still open when the kill comes, so its values 2 and 3 must not be found afterwards.
        engine::Store::Batch batch(*store);
        store->SetInt("cli_", 2);
        store->SetInt("cln_", 3);
        if (store->GetInt("cli_") != 2) {
            return 3; // reads inside a batch see its writes
        }
        raise(SIGKILL);
        return 4;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    std::unique_ptr<SqliteStore> store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    // The first batch in full and nothing of the second: a mix such as 2 and 2 would mean that a
    // batch had been split.
    EXPECT_EQ(store->Entries(),
              (std::vector<StoreEntry>{{"cli_", StoreType::Int, 1}, {"cln_", StoreType::Int, 2}}));
}

// A second game on the same save gets no store and changes nothing; the first plays on.
TEST_F(SqliteStoreTest, ASaveInUseIsRefusedAndTheFirstGameIsUnaffected) {
    std::unique_ptr<SqliteStore> first = OpenClean(path);
    ASSERT_NE(first, nullptr);
    first->SetInt("coins", 5);
    // Read while the first store is open, so the comparison after the refused opening covers the
    // main file as it stands in mid-game.
    const std::string before = ReadBytes(path);

    SqliteStore::OpenResult second = SqliteStore::Open(path);
    EXPECT_EQ(second.store, nullptr);
    ASSERT_TRUE(second.message);
    EXPECT_NE(second.message->find(path), std::string::npos) << *second.message;
    EXPECT_NE(second.message->find("in use"), std::string::npos) << *second.message;
    // A save in use is not a damaged one, so it must not be moved aside under the running game.
    EXPECT_TRUE(second.movedTo.empty());
    EXPECT_EQ(ReadBytes(path), before);
    log.lines.clear();

    first->SetInt("coins", 6);
    EXPECT_EQ(first->GetInt("coins"), 6);
    first.reset();
    EXPECT_NE(OpenClean(path), nullptr) << "the lock goes with the store";
}

// Reading a save for a dump changes nothing on disk: no file is made, moved or rewritten.
TEST_F(SqliteStoreTest, ReadOnlyOpeningChangesNothingOnDisk) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make; // nothing: no file at all
        bool readable;
    };
    const Case cases[] = {
        {"missing", nullptr, false},
        {"damaged", [](const std::string& at) { WriteBytes(at, "not a save, only some text\n"); }, false},
        {"foreign", [](const std::string& at) { MakeDatabase(at, "CREATE TABLE kv(a, b, c)"); }, false},
        {"crashed", [this](const std::string& at) { WriteCrashedSave(at); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the snapshots hold only that case's files.
        TempDir folder;
        const std::string at = folder.File("save.db");
        if (c.make) {
            c.make(at);
        }
        const std::map<std::string, std::string> before = Snapshot(folder.Path());
        {
            // The result lives in its own scope, so the store is closed before the second snapshot
            // and changes made while closing would show too.
            SqliteStore::OpenResult result = SqliteStore::OpenReadOnly(at);
            EXPECT_EQ(result.store != nullptr, c.readable) << result.message.value_or("");
            if (result.store) {
                // The main file still holds 200 times 'a' for this key; "changed" exists only in
                // the write-ahead log.
                EXPECT_EQ(result.store->GetString("tile.0"), "changed") << "the journal is read too";
                // The logged write replaced an existing row, so the count stays at 400.
                EXPECT_EQ(result.store->Entries().size(), 400u);
            } else {
                ASSERT_TRUE(result.message);
                EXPECT_NE(result.message->find(at), std::string::npos) << *result.message;
            }
        }
        std::map<std::string, std::string> after = Snapshot(folder.Path());
        after.erase(at + "-shm"); // SQLite's shared index of the journal, not part of the save
        std::map<std::string, std::string> expected = before;
        // Dropped from both sides, so the comparison holds whether or not the index existed before
        // or remains afterwards.
        expected.erase(at + "-shm");
        EXPECT_EQ(after, expected);
    }
}

} // namespace
