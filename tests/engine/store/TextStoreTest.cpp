// The browser's save: one JSON text per save, rewritten at every change, read back exactly after
// a reload, and damaged text handled as the desktop handles a damaged file.
#include "engine/store/text/TextStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using engine::LogLevel;
using engine::StoreEntry;
using engine::StoreType;
using engine::TextStore;
using store_test::LogCapture;
using store_test::MemorySlots;

// Always opens the slot "save", so calling this twice on the same slots acts as a reload. The
// check is not fatal because gtest's ASSERT macros need a function returning void.
std::unique_ptr<TextStore> Open(MemorySlots& slots) {
    TextStore::OpenResult opened = TextStore::Open(slots, "save");
    EXPECT_NE(opened.store, nullptr);
    return std::move(opened.store);
}

TEST(TextStore, EveryValueSurvivesAReloadFromTheText) {
    MemorySlots slots;
    {
        // The inner scope destroys this store before the second one opens, so the values below can
        // only come from the slot's text.
        auto store = Open(slots);
        store->SetInt("int.min", std::numeric_limits<int>::min());
        store->SetInt("int.max", std::numeric_limits<int>::max());
        store->SetFloat("float.tenth", 0.1f);
        store->SetFloat("float.denorm", std::numeric_limits<float>::denorm_min());
        store->SetFloat("float.negative-zero", -0.f);
        // JSON has no literals for infinity or NaN, so these three depend on the store's own way
        // of writing them.
        store->SetFloat("float.inf", std::numeric_limits<float>::infinity());
        store->SetFloat("float.minus-inf", -std::numeric_limits<float>::infinity());
        store->SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("string.unicode", "已收集: 1.2K $");
        store->SetString("string.nul", std::string("a\0b", 3));
        store->SetString("gone", "x");
        store->DeleteKey("gone");
    } // nothing is flushed at the end: each call wrote through

    auto reopened = Open(slots);
    EXPECT_EQ(reopened->GetInt("int.min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened->GetInt("int.max"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened->GetFloat("float.tenth"), 0.1f);
    EXPECT_EQ(reopened->GetFloat("float.denorm"), std::numeric_limits<float>::denorm_min());
    // -0 compares equal to 0, so the sign bit is tested. The default of 1 is positive and would
    // fail if the key were absent.
    EXPECT_TRUE(std::signbit(reopened->GetFloat("float.negative-zero", 1.f)));
    EXPECT_EQ(reopened->GetFloat("float.inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(reopened->GetFloat("float.minus-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(reopened->GetFloat("float.nan")));
    EXPECT_EQ(reopened->GetString("string.unicode"), "已收集: 1.2K $");
    EXPECT_EQ(reopened->GetString("string.nul"), std::string("a\0b", 3));
    EXPECT_FALSE(reopened->HasKey("gone"));
    // Eleven keys were set and one of them was deleted.
    EXPECT_EQ(reopened->Entries().size(), 10u);
}

TEST(TextStore, TextThatIsNotASaveIsMovedAsideAndAnEmptySaveStarts) {
    // An object cut off in the middle, valid JSON that is not an object, text that is not JSON,
    // and an empty text. The last differs from a slot that does not exist, which opens as a new
    // save without a complaint.
    for (const std::string damaged : {"{\"CURRENCY\":{\"int\":5", "[1,2,3]", "garbage", ""}) {
        LogCapture log;
        MemorySlots slots;
        slots.texts["save"] = damaged;
        TextStore::OpenResult opened = TextStore::Open(slots, "save");
        ASSERT_NE(opened.store, nullptr) << damaged;
        EXPECT_TRUE(opened.store->Entries().empty()) << damaged;
        ASSERT_TRUE(opened.message) << damaged;
        EXPECT_NE(opened.message->find("moved it to save.corrupt-"), std::string::npos) << *opened.message;
        EXPECT_EQ(slots.texts[opened.movedTo], damaged) << "the damaged text is kept, never deleted";
        // The empty save is written during Open, before any key is set.
        EXPECT_EQ(slots.texts["save"], "{}");
        EXPECT_NE(log.Find(LogLevel::Warning, {"save save is not readable"}), nullptr) << damaged;
    }
}

// A readable entry is an object with exactly one member, named after the type, whose value fits
// that type. Anything else is treated as foreign: the typed getters give their default, Entries
// leaves it out, yet HasKey still finds it.
TEST(TextStore, AnEntryTheGameDidNotWriteReadsAsAbsentAndIsKept) {
    LogCapture log;
    MemorySlots slots;
    // Only "coins" is well formed. "big" is 2^32, beyond int; "shape" is an array; "two" names two
    // types; "huge" exceeds the largest float, about 3.4e38; "word" and "text" hold a value of the
    // wrong JSON type.
    slots.texts["save"] =
        R"({"coins":{"int":7},"big":{"int":4294967296},"shape":[1],"two":{"int":1,"float":2},)"
        R"("huge":{"float":1e300},"word":{"float":"many"},"text":{"string":3}})";
    auto store = Open(slots);
    EXPECT_EQ(store->GetInt("coins"), 7);
    for (const char* key : {"big", "shape", "two", "huge", "word", "text"}) {
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
        EXPECT_EQ(store->GetFloat(key, -1.f), -1.f) << key;
        EXPECT_EQ(store->GetString(key, "none"), "none") << key;
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_NE(log.Find(LogLevel::Warning, {std::string("'") + key + "'", "does not store"}), nullptr)
            << key;
    }
    EXPECT_EQ(store->Entries(), (std::vector<StoreEntry>{{"coins", StoreType::Int, 7}}));

    store->SetInt("coins", 8); // a rewrite keeps what it cannot read
    EXPECT_NE(slots.texts["save"].find(R"("word":{"float":"many"})"), std::string::npos)
        << slots.texts["save"];
}

TEST(TextStore, ABatchReachesTheSlotAsOneText) {
    MemorySlots slots;
    auto store = Open(slots);
    {
        // The batch ends with the scope, and only then is the slot rewritten.
        engine::Store::Batch batch(*store);
        store->SetInt("cli_", 3);
        store->SetInt("", 4);
        // A second store on the same slots sees only what was saved, whereas the first one answers
        // from its memory.
        EXPECT_FALSE(Open(slots)->HasKey("cli_")) << "nothing is written before the batch ends";
        EXPECT_EQ(store->GetInt("cli_"), 3) << "reads inside the batch see its writes";
    }
    auto reopened = Open(slots);
    EXPECT_EQ(reopened->GetInt("cli_"), 3);
    EXPECT_EQ(reopened->GetInt(""), 4);
}

TEST(TextStore, AFullStorageIsReportedAndTheGameGoesOn) {
    LogCapture log;
    MemorySlots slots;
    auto store = Open(slots);
    store->SetInt("coins", 1);
    // From here on Save returns an error and leaves the slot's text alone, so memory and slot
    // drift apart: 2 in the store, 1 in the slot.
    slots.refuse = true;
    store->SetInt("coins", 2);
    EXPECT_EQ(store->GetInt("coins"), 2) << "the value lasts for the session";
    EXPECT_NE(log.Find(LogLevel::Error, {"cannot write key 'coins'", "QuotaExceededError"}), nullptr);
    EXPECT_EQ(Open(slots)->GetInt("coins"), 1) << "the stored text is the last one that was accepted";

    slots.refuse = false;
    // Each write saves the whole contents, not just the changed key, so saving "level" also brings
    // "coins" up to 2 without any retry.
    store->SetInt("level", 3); // the next write that succeeds takes the earlier change along
    auto reopened = Open(slots);
    EXPECT_EQ(reopened->GetInt("coins"), 2);
    EXPECT_EQ(reopened->GetInt("level"), 3);
}

} // namespace
