// The contract every back end keeps, run against each of them, and the process-wide current store.
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "engine/store/text/TextStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {
using engine::LogLevel;
using engine::MemoryStore;
using engine::SqliteStore;
using engine::Store;
using engine::StoreEntry;
using engine::StoreType;
using engine::StoreValue;
using store_test::LogCapture;
using store_test::TempDir;

// A back end type for the fixture needs a default constructor and a Create() that returns a fresh,
// empty store. This one has nothing to keep alive beside the store.
struct MemoryBackend {
    std::unique_ptr<Store> Create() { return std::make_unique<MemoryStore>(); }
};

// The folder is a member because the database file inside it must exist as long as the store is
// open. It goes away with the backend object, after the fixture has reset the store.
struct SqliteBackend {
    TempDir dir;
    std::unique_ptr<Store> Create() {
        // A failed expectation here does not stop the test; it only adds the message to the
        // output. A null store is caught by the assertion in SetUp.
        SqliteStore::OpenResult result = SqliteStore::Open(dir.File("save.db"));
        EXPECT_FALSE(result.message) << *result.message;
        // The explicit move is required: a member of a local is not moved implicitly on return,
        // and a unique_ptr cannot be copied.
        return std::move(result.store);
    }
};

// The browser's save format over slots kept in memory.
struct TextBackend {
    // The store keeps using these slots after Open, so they must outlive it.
    store_test::MemorySlots slots;
    std::unique_ptr<Store> Create() { return std::move(engine::TextStore::Open(slots, "save").store); }
};

// Runs each contract test once per back end, with a new backend, store and log capture each time.
// A test that provokes warnings on purpose has to clear log.lines before it ends, or TearDown
// turns those lines into failures.
template <class Backend> class StoreContract : public ::testing::Test {
protected:
    void SetUp() override {
        store = backend.Create();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can dereference
        // the store without checking it.
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        // The store is closed before the log is inspected, so a complaint made while closing
        // counts too.
        store.reset();
        // Ordinary use never has anything to complain about.
        for (const auto& line : log.lines) {
            ADD_FAILURE() << "unexpected log line: " << line.text;
        }
    }

    // Picks the typed setter from the alternative the value holds, so that a table of mixed values
    // can be written in one loop.
    void Set(std::string_view key, const StoreValue& value) {
        switch (engine::TypeOf(value)) {
        case StoreType::Int:
            store->SetInt(key, std::get<int>(value));
            break;
        case StoreType::Float:
            store->SetFloat(key, std::get<float>(value));
            break;
        case StoreType::String:
            store->SetString(key, std::get<std::string>(value));
            break;
        }
    }

    // The order of these members matters. The log is constructed first and destroyed last, so it
    // catches what opening and closing report, and the store is destroyed before the backend whose
    // folder or slots it works on.
    LogCapture log;
    Backend backend;
    std::unique_ptr<Store> store;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, TextBackend>;
// Gives the typed suites readable names, such as StoreContract/Sqlite instead of StoreContract/1.
class BackendNames {
public:
    // The index gtest passes is ignored. Any type other than the first two is called "Text", so a
    // further back end needs its own branch here.
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend>   ? "Memory"
               : std::is_same_v<T, SqliteBackend> ? "Sqlite"
                                                  : "Text";
    }
};
TYPED_TEST_SUITE(StoreContract, Backends, BackendNames);

// Covers both the implicit defaults (0, 0 and the empty string) and explicit ones. Reading an
// absent key must also be silent, since TearDown fails on any log line.
TYPED_TEST(StoreContract, AbsentKeyGivesTheDefault) {
    Store& store = *this->store;
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", -7), -7);
    EXPECT_EQ(store.GetFloat("speed"), 0.f);
    EXPECT_EQ(store.GetFloat("speed", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "farmer"), "farmer");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.Entries().empty());
}

TYPED_TEST(StoreContract, ValuesComeBackExactly) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and be just "a".
    const std::string withNul("a\0b", 3);
    const std::string large(100'000, 'x');
    // Limits and awkward values for each type, then awkward keys: empty, with spaces and quotes,
    // and with a NUL inside. The 18 keys are all different, which the count at the end relies on.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.minus-one", -1},
        {"int.zero", 0},
        {"float.tenth", 0.1f},
        {"float.negative-zero", -0.f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.inf", std::numeric_limits<float>::infinity()},
        {"float.minus-inf", -std::numeric_limits<float>::infinity()},
        {"string.empty", std::string()},
        {"string.unicode", std::string("已收集: 1.2K $")},
        {"string.nul", withNul},
        {"string.large", large},
        {"", 42},
        {"key with spaces/and 'quotes'", std::string("v")},
        {withNul, 5},
    };
    // All are written before any is read back, so one key overwriting another would show.
    for (const auto& [key, value] : cases) {
        // The fixture is a template base class, so its members are found only through this->.
        this->Set(key, value);
    }
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key " + key);
        EXPECT_TRUE(this->store->HasKey(key));
        switch (engine::TypeOf(value)) {
        case StoreType::Int:
            // The defaults 99, 99.f and "?" occur nowhere in the table, so a value that was lost
            // cannot pass as one that was read.
            EXPECT_EQ(this->store->GetInt(key, 99), std::get<int>(value));
            break;
        case StoreType::Float:
            // Bit for bit: -0 must stay -0.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(this->store->GetFloat(key, 99.f)),
                      std::bit_cast<std::uint32_t>(std::get<float>(value)));
            break;
        case StoreType::String:
            EXPECT_EQ(this->store->GetString(key, "?"), std::get<std::string>(value));
            break;
        }
    }
    // Catches keys that were merged or split on the way in, which reading them one at a time could
    // miss.
    EXPECT_EQ(this->store->Entries().size(), cases.size());
}

// NaN is unequal to itself, so comparing whole entries would fail even for a correct store; the
// entry's count and type are checked instead.
TYPED_TEST(StoreContract, NanIsAFloat) {
    this->store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(this->store->GetFloat("nan", 1.f)));
    // This read of a float as an integer is what causes the warning looked for below.
    EXPECT_EQ(this->store->GetInt("nan", 3), 3);
    ASSERT_EQ(this->store->Entries().size(), 1u);
    EXPECT_EQ(this->store->Entries()[0].type, StoreType::Float);
    EXPECT_NE(this->log.Find(LogLevel::Warning, {"'nan'", "reading it as absent"}), nullptr);
    this->log.lines.clear();
}

// A view with no data pointer is still an empty string, as key and as value.
TYPED_TEST(StoreContract, EmptyViewIsAnEmptyString) {
    // A default-constructed string_view has a null data() and size 0, which a back end passing on
    // pointer and length has to cope with.
    this->store->SetString(std::string_view(), std::string_view());
    EXPECT_TRUE(this->store->HasKey(""));
    EXPECT_EQ(this->store->GetString("", "default"), "");
    EXPECT_EQ(this->store->Entries(), (std::vector<StoreEntry>{{"", StoreType::String, std::string()}}));
}

// Types are never converted: 12 is not widened to a float, and "34" is not parsed although it
// looks like a number.
TYPED_TEST(StoreContract, ReadingAsAnotherTypeGivesTheDefaultAndKeepsTheValue) {
    Store& store = *this->store;
    store.SetInt("int", 12);
    store.SetFloat("float", 1.5f);
    store.SetString("string", "34");

    // Seven reads over three keys follow, the last repeating an earlier one exactly. They must
    // leave three warnings, not seven.
    EXPECT_EQ(store.GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(store.GetString("int", "none"), "none");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "none"), "none");
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("string", -1.f), -1.f);
    EXPECT_EQ(store.GetInt("string", -1), -1);

    // Each key is named once, however often it is read as absent.
    ASSERT_EQ(this->log.lines.size(), 3u);
    EXPECT_NE(this->log.Find(LogLevel::Warning, {"'int'", "an integer"}), nullptr);
    EXPECT_NE(this->log.Find(LogLevel::Warning, {"'float'", "a number with a fraction"}), nullptr);
    EXPECT_NE(this->log.Find(LogLevel::Warning, {"'string'", "text"}), nullptr);
    this->log.lines.clear();

    EXPECT_TRUE(store.HasKey("int"));
    EXPECT_TRUE(store.HasKey("float"));
    EXPECT_TRUE(store.HasKey("string"));
    // Written as int, float, string, but listed in key order.
    EXPECT_EQ(store.Entries(), (std::vector<StoreEntry>{{"float", StoreType::Float, 1.5f},
                                                        {"int", StoreType::Int, 12},
                                                        {"string", StoreType::String, std::string("34")}}));
}

// Setting a key changes its type along with its value. After each change the old type must read as
// absent, so no earlier value may linger beside the new one.
TYPED_TEST(StoreContract, SettingReplacesWhateverTheKeyHeld) {
    Store& store = *this->store;
    store.SetInt("k", 1);
    store.SetInt("k", 2);
    EXPECT_EQ(store.GetInt("k"), 2);

    store.SetFloat("k", 0.25f);
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("k"), 0.25f);

    store.SetString("k", "text");
    EXPECT_EQ(store.GetFloat("k", -1.f), -1.f);
    EXPECT_EQ(store.GetString("k"), "text");

    store.SetInt("k", 3);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    // One entry after five writes shows that the types do not have separate places for the same
    // key.
    EXPECT_EQ(store.Entries(), (std::vector<StoreEntry>{{"k", StoreType::Int, 3}}));
    this->log.lines.clear(); // the reads of another type are reported (tested above)
}

TYPED_TEST(StoreContract, DeleteKeyRemovesOnlyThatKey) {
    Store& store = *this->store;
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.DeleteKey("a");
    // Deleting an absent key is a no-op and must not be logged either, or TearDown would fail.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.Entries(), (std::vector<StoreEntry>{{"b", StoreType::String, std::string("two")}}));
}

// Clearing is checked through both Entries and HasKey, which reach the back end by different
// calls.
TYPED_TEST(StoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    Store& store = *this->store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.f);
    store.SetString("c", "3");
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));

    // Key "a" held 1 before the clear, so 4 shows a new write rather than a leftover.
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a"), 4);
}

// The order is that of unsigned bytes, whatever the type or the order of insertion: the empty key,
// then "B" (0x42), "a" (0x61), "ab" after its own prefix, "b" (0x62), and "é", which starts with
// 0xC3. Comparing signed chars would put "é" before "B", and a sort ignoring case would move "B"
// behind "a".
TYPED_TEST(StoreContract, EntriesAreSortedByKeyBytes) {
    Store& store = *this->store;
    store.SetInt("b", 1);
    store.SetString("é", "accent"); // UTF-8 bytes above every ASCII letter
    store.SetFloat("ab", 0.5f);
    store.SetInt("B", 2);
    store.SetInt("a", 3);
    store.SetString("", "empty key");
    EXPECT_EQ(store.Entries(), (std::vector<StoreEntry>{
                                   {"", StoreType::String, std::string("empty key")},
                                   {"B", StoreType::Int, 2},
                                   {"a", StoreType::Int, 3},
                                   {"ab", StoreType::Float, 0.5f},
                                   {"b", StoreType::Int, 1},
                                   {"é", StoreType::String, std::string("accent")},
                               }));
}

// ---------------------------------------------------------------------------- the current store

TEST(CurrentStore, DefaultsToAMemoryStoreAndSetCurrentSwapsIt) {
    Store& fallback = Store::Current();
    fallback.DeleteAll();
    fallback.SetInt("level", 3);

    MemoryStore mine;
    // SetCurrent returns the store it replaces. The default is reported as nullptr, and passing
    // nullptr installs it again, so a caller can save and restore without knowing which store was
    // in place.
    EXPECT_EQ(Store::SetCurrent(&mine), nullptr) << "the default store reads back as nullptr";
    EXPECT_EQ(&Store::Current(), &mine);
    Store::Current().SetInt("level", 9);

    EXPECT_EQ(Store::SetCurrent(nullptr), &mine);
    EXPECT_EQ(&Store::Current(), &fallback);
    EXPECT_EQ(Store::Current().GetInt("level"), 3) << "the default store keeps its contents";
    EXPECT_EQ(mine.GetInt("level"), 9);

    // Putting back what SetCurrent returned restores the previous state, also for the default.
    Store* previous = Store::SetCurrent(&mine);
    Store::SetCurrent(previous);
    EXPECT_EQ(&Store::Current(), &fallback);
    // Installing the default by its own address changes nothing, and the result is nullptr again
    // because the default was the one being replaced.
    EXPECT_EQ(Store::SetCurrent(&Store::Current()), nullptr);
    EXPECT_EQ(&Store::Current(), &fallback);
    fallback.DeleteAll();
}

// A back end whose every operation throws, as a failed allocation would.
class ThrowingStore final : public Store {
protected:
    std::optional<StoreValue> Read(std::string_view) override { throw std::runtime_error("disk on fire"); }
    void Write(std::string_view, const StoreValue&) override { throw std::runtime_error("disk on fire"); }
    bool Contains(std::string_view) override { throw std::runtime_error("disk on fire"); }
    void Erase(std::string_view) override { throw std::runtime_error("disk on fire"); }
    void EraseAll() override { throw std::runtime_error("disk on fire"); }
    std::vector<StoreEntry> ReadAll() override { throw std::runtime_error("disk on fire"); }
};

// The public calls must swallow the exception, log it as an error and answer as if the key were
// absent; an exception that escaped would fail the test.
TEST(StoreErrors, AnExceptionFromTheBackEndStopsAtTheStore) {
    LogCapture log;
    ThrowingStore store;
    EXPECT_EQ(store.GetInt("i", 5), 5);
    EXPECT_EQ(store.GetFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("s", "dflt"), "dflt");
    EXPECT_FALSE(store.HasKey("h"));
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("si", 1);
    store.SetFloat("sf", 1.f);
    store.SetString("ss", "x");
    store.DeleteKey("dk");
    store.DeleteAll();
    // Each call had its own key, so each error can be found separately. The quotes belong to the
    // fragment: 's' does not match a line about 'si' or 'ss'.
    for (const char* key : {"'i'", "'f'", "'s'", "'h'", "'si'", "'sf'", "'ss'", "'dk'"}) {
        EXPECT_NE(log.Find(LogLevel::Error, {key, "disk on fire"}), nullptr) << key;
    }
    // One line per call: five reads, three writes and two deletions. Entries and DeleteAll have no
    // key, which is why the loop looks for only eight.
    EXPECT_EQ(log.lines.size(), 10u);
}

} // namespace
