#include "engine/net/HttpClient.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "tests/engine/net/TestHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpResult;
using engine::Task;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

constexpr auto WALL_LIMIT = 10s; // far beyond any request here; only a hang reaches it

struct Case {
    const char* what;
    std::string url;
    std::chrono::milliseconds timeout;
    // Means that a server answered, whatever it said, so a 404 counts as success. Without an
    // answer the status stays 0 and the error text explains why.
    bool success;
    long status;
    const char* errorContains; // "" on success
};

// Every outcome the reachability check tells apart, all in flight at once: the slow answer
// holds up none of the others.
TEST(HttpClient, GetReportsAnswersAndEachKindOfFailure) {
    test::TestHttpServer server;
    test::RefusingPort refusing;
    HttpClient http;
    const std::vector<Case> cases = {
        {"answer", server.Url("/ok"), 2000ms, true, 200, ""},
        {"an error status is still an answer", server.Url("/missing"), 2000ms, true, 404, ""},
        {"no answer within the timeout", server.Url("/slow"), 300ms, false, 0, "timed out after"},
        {"refused connection", refusing.Url("/ok"), 2000ms, false, 0, "Couldn't connect to server"},
        {"malformed URL", "http://[::1", 2000ms, false, 0, "URL using bad/illegal format"},
        {"not http", "ftp://127.0.0.1/x", 2000ms, false, 0, "Protocol \"ftp\" not supported"},
        {"empty URL", "", 2000ms, false, 0, "URL using bad/illegal format"},
    };
    std::vector<Task<HttpResult>> tasks;
    for (const Case& c : cases) {
        tasks.push_back(http.Get(c.url, c.timeout));
    }
    ASSERT_TRUE(test::WaitFor([&] { return http.PendingCount() == 0; }, [&] { http.Pump(); }, WALL_LIMIT));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(tasks[i].IsCompleted());
        const HttpResult& r = tasks[i].Result();
        EXPECT_EQ(r.success, cases[i].success);
        EXPECT_EQ(r.status, cases[i].status);
        if (cases[i].success) {
            EXPECT_EQ(r.error, "");
        } else {
            EXPECT_THAT(r.error, HasSubstr(cases[i].errorContains));
        }
    }
    EXPECT_EQ(server.Requests("/ok"), 1); // one request, no retry
    EXPECT_EQ(server.Requests("/slow"), 1);
}

TEST(HttpClient, ResultsReachTheCallerOnlyThroughPump) {
    test::TestHttpServer server;
    HttpClient http;
    Task<HttpResult> task = http.Get(server.Url("/ok"), 2000ms);
    ASSERT_TRUE(test::WaitFor([&] { return http.FinishedCount() == 1; }, [] {}, WALL_LIMIT));
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(task.IsCompleted()); // finished on the worker, not yet handed over
    EXPECT_EQ(http.PendingCount(), 1u);
    http.Pump();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result().success);
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(HttpClient, DestroyingTheClientCancelsRequestsInFlight) {
    test::TestHttpServer server;
    Task<HttpResult> task;
    {
        HttpClient http;
        HttpClient::SetCurrent(&http);
        task = http.Get(server.Url("/slow"), 0ms); // no timeout: only the cancel ends it
        ASSERT_TRUE(test::WaitFor([&] { return server.Requests("/slow") == 1; }, [] {}, WALL_LIMIT));
    }
    EXPECT_EQ(HttpClient::Current(), nullptr);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result().success);
    EXPECT_EQ(task.Result().error, "the request was cancelled");
}

// A routine awaits the request; the client, as a system of the frame loop, hands the result over.
// A timeout of 300 ms against an answer that takes 4 s.
struct Asker : engine::Component {
    std::optional<HttpResult> result;
    engine::Routine Ask(HttpClient& http, std::string url) {
        result = co_await http.Get(std::move(url), 300ms);
    }
};

TEST(HttpClient, ARoutineAwaitsTheRequestThroughTheFrameLoop) {
    test::TestHttpServer server;
    engine::Engine engine;
    HttpClient http;
    engine.AddSystem(http);
    Asker& asker = engine::GameObject::Create("asker").AddComponent<Asker>();
    asker.StartRoutine(asker.Ask(http, server.Url("/ok")));
    ASSERT_TRUE(
        test::WaitFor([&] { return asker.result.has_value(); }, [&] { engine.Tick(1.0 / 60); }, WALL_LIMIT));
    EXPECT_TRUE(asker.result->success);
    EXPECT_EQ(asker.result->status, 200);

    asker.result.reset();
    asker.StartRoutine(asker.Ask(http, server.Url("/slow")));
    ASSERT_TRUE(
        test::WaitFor([&] { return asker.result.has_value(); }, [&] { engine.Tick(1.0 / 60); }, WALL_LIMIT));
    EXPECT_FALSE(asker.result->success);
    EXPECT_THAT(asker.result->error, HasSubstr("Operation timed out after ")); // its clock may read 299 ms
    engine.RemoveSystem(http);
}

} // namespace
