// The analytics client: the line format of each event kind, delivery to sinks, and the file
// sink's newline-delimited JSON across a restart.
#include "engine/analytics/Analytics.h"
#include "engine/analytics/file/AnalyticsFileSink.h"
#include "engine/analytics/memory/AnalyticsMemorySink.h"
#include "engine/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using engine::AnalyticsClient;
using engine::AnalyticsEvent;
using engine::AnalyticsFileSink;
using engine::AnalyticsMemorySink;
using engine::ProgressionEvent;
using engine::ProgressionStatus;
using engine::ResourceEvent;
using engine::ResourceFlow;
using ::testing::ElementsAre;

// Follows analytics events from their JSON text, through the client that hands them to its sinks,
// to the lines a file sink leaves on disk. FreshDir gives each file test a path of its own with
// any leftovers removed, but does not create the folder. The current client and the log sink are
// shared by the whole process, so a test that replaces one puts the previous one back before its
// locals go.
fs::path FreshDir(const std::string& name) {
    const char* root = std::getenv("HARVEST_TEST_TMP");
    // The process id keeps test runs going on at the same time apart, as in
    // /tmp/analytics-1234/append.
    fs::path dir = fs::path(root ? root : "/tmp") / ("analytics-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    return dir;
}

// A file that cannot be opened gives an empty list, so the callers' size checks fail instead of an
// exception being thrown. A last line without a newline still counts.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Compares whole strings, so key order, spacing and number format are fixed as well as the values.
// A missing score leaves its key out while a score of 0 is written, and a whole float amount keeps
// its decimal, 250 becoming 250.0.
TEST(AnalyticsJson, EachEventIsOneCompactObject) {
    struct Case {
        AnalyticsEvent event;
        const char* line;
    };
    // JSON has no way to write infinity, so the row that uses this expects null as its amount.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {ProgressionEvent{ProgressionStatus::Start, "Level_3", "Cycle_2", std::nullopt},
         R"({"event":"progression","status":"start","progression01":"Level_3","progression02":"Cycle_2"})"},
        {ProgressionEvent{ProgressionStatus::Complete, "Level_3", "Cycle_2", 35},
         R"({"event":"progression","status":"complete","progression01":"Level_3","progression02":"Cycle_2","score":35})"},
        {ProgressionEvent{ProgressionStatus::Fail, "Level_1", "Cycle_1", 0},
         R"({"event":"progression","status":"fail","progression01":"Level_1","progression02":"Cycle_1","score":0})"},
        {ResourceEvent{ResourceFlow::Sink, "Money", 250, "Upgrade", "SIZE"},
         R"({"event":"resource","flow":"sink","currency":"Money","amount":250.0,"itemType":"Upgrade","itemId":"SIZE"})"},
        // A float amount is written by its shortest form, not widened to double digits.
        {ResourceEvent{ResourceFlow::Source, "Money", 0.1f, "Gameplay", "CycleEndIncome"},
         R"({"event":"resource","flow":"source","currency":"Money","amount":0.1,"itemType":"Gameplay","itemId":"CycleEndIncome"})"},
        {ResourceEvent{ResourceFlow::Source, "Money", inf, "Gameplay", "LevelEndBonus"},
         R"({"event":"resource","flow":"source","currency":"Money","amount":null,"itemType":"Gameplay","itemId":"LevelEndBonus"})"},
        // Text that is not valid UTF-8 cannot stop a report.
        {ResourceEvent{ResourceFlow::Sink, "Money", 1, "Upgrade", "\xff"},
         "{\"event\":\"resource\",\"flow\":\"sink\",\"currency\":\"Money\",\"amount\":1.0,\"itemType\":"
         "\"Upgrade\","
         "\"itemId\":\"\xef\xbf\xbd\"}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ToJson(c.event), c.line);
    }
}

TEST(AnalyticsClient, DeliversEachEventToEverySinkInOrder) {
    AnalyticsClient client;
    AnalyticsMemorySink first, second;
    // Events are not kept for sinks added later: the first sink ends with two events although
    // three were sent.
    client.AddProgressionEvent(ProgressionStatus::Start, "Level_1", "Cycle_1"); // no sink yet: dropped
    client.AddSink(first);
    client.AddSink(second);
    // Were the sink registered twice, the next event would appear twice in its list.
    client.AddSink(first); // once only
    client.AddProgressionEvent(ProgressionStatus::Complete, "Level_1", "Cycle_1", 100);
    // From here only the first sink receives events, so the second stays at the one it already
    // has.
    client.RemoveSink(second);
    client.AddResourceEvent(ResourceFlow::Source, "Money", 1000, "Gameplay", "LevelEndBonus");

    EXPECT_THAT(
        first.Events(),
        ElementsAre(
            AnalyticsEvent(ProgressionEvent{ProgressionStatus::Complete, "Level_1", "Cycle_1", 100}),
            AnalyticsEvent(ResourceEvent{ResourceFlow::Source, "Money", 1000, "Gameplay", "LevelEndBonus"})));
    EXPECT_EQ(second.Events().size(), 1u);
}

TEST(AnalyticsClient, CurrentIsTheInstalledClientUntilRestored) {
    AnalyticsClient client;
    AnalyticsMemorySink sink;
    client.AddSink(sink);
    // SetCurrent returns the client that was installed before. It has to be put back before the
    // end of the test, as the local client is destroyed there and the global pointer would dangle.
    AnalyticsClient* previous = AnalyticsClient::SetCurrent(&client);
    AnalyticsClient::Current().AddProgressionEvent(ProgressionStatus::Start, "Level_2", "Cycle_1");
    // Getting &client back shows that it was the installed one until this call.
    EXPECT_EQ(AnalyticsClient::SetCurrent(previous), &client);
    // Goes to the restored client, so the local sink still holds just the Level_2 event.
    AnalyticsClient::Current().AddProgressionEvent(ProgressionStatus::Start, "Level_9", "Cycle_9");
    EXPECT_EQ(sink.Events().size(), 1u);
    EXPECT_NE(&AnalyticsClient::Current(), &client);
}

TEST(AnalyticsFileSink, AppendsOneJsonLinePerEventAcrossReopening) {
    // Neither folder exists at this point, so Open has to create them along with the file.
    const fs::path path = FreshDir("append") / "nested" / "analytics.jsonl";
    {
        // The inner block ends this sink's life before the file is opened again. The client is
        // declared after the sink it refers to and is therefore destroyed first.
        AnalyticsFileSink::OpenResult opened = AnalyticsFileSink::Open(path.string());
        ASSERT_NE(opened.sink, nullptr) << opened.message.value_or("");
        AnalyticsClient client;
        client.AddSink(*opened.sink);
        client.AddProgressionEvent(ProgressionStatus::Start, "Level_3", "Cycle_2");
        client.AddResourceEvent(ResourceFlow::Sink, "Money", 250, "Upgrade", "SIZE");
        // Flushed line by line: readable while the sink is still open.
        EXPECT_EQ(ReadLines(path).size(), 2u);
    }
    {
        // Opening must append and not truncate: the two lines from before plus the one written
        // here make the three expected below.
        AnalyticsFileSink::OpenResult reopened = AnalyticsFileSink::Open(path.string());
        ASSERT_NE(reopened.sink, nullptr);
        // Writes to the sink directly, without a client in between.
        reopened.sink->Write(ProgressionEvent{ProgressionStatus::Complete, "Level_3", "Cycle_2", 38});
    }
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        // With exceptions switched off, parse returns a discarded value for bad text, so a failure
        // can print the line at fault.
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
    EXPECT_EQ(nlohmann::json::parse(lines[1])["itemId"], "SIZE");
    // The third line was written after reopening, so this also checks that new events come after
    // the old ones.
    EXPECT_EQ(nlohmann::json::parse(lines[2])["score"], 38);
}

TEST(AnalyticsFileSink, APathThatCannotBeOpenedGivesNoSinkAndSaysWhy) {
    const fs::path dir = FreshDir("blocked");
    // A folder of that name exists, so opening the path as a file for writing fails.
    fs::create_directories(dir / "analytics.jsonl"); // a folder where the file should be
    std::vector<std::string> logged;
    engine::Log::SetEcho(false);
    // The handler captures the local list by reference. It is replaced right after Open and before
    // the checks, because a failing ASSERT would return early and leave the log calling into a
    // destroyed list.
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    AnalyticsFileSink::OpenResult opened = AnalyticsFileSink::Open((dir / "analytics.jsonl").string());
    engine::Log::SetSink(previous);
    engine::Log::SetEcho(true);
    EXPECT_EQ(opened.sink, nullptr);
    // Stops here when there is no message, since the next lines dereference it.
    ASSERT_TRUE(opened.message);
    EXPECT_THAT(*opened.message, ::testing::HasSubstr("analytics.jsonl"));
    // The reason is logged exactly once, in the same words that are returned to the caller.
    EXPECT_THAT(logged, ElementsAre(*opened.message));
}

} // namespace
