#include "game/utilities/InternetReachabilityService.h"

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/TestHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Corvane::Utilities::InternetReachabilityService;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using namespace std::chrono_literals;

namespace {

class InternetReachabilityServiceTest : public ::testing::Test {
protected:
    test::TestHttpServer server;
    engine::Engine engine;
    engine::HttpClient http;
    std::vector<std::string> log;
    engine::Log::Sink previousSink;

    void SetUp() override {
        engine.AddSystem(http);
        engine::HttpClient::SetCurrent(&http);
        engine::Log::SetEcho(false);
        previousSink =
            engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(previousSink);
        engine::Log::SetEcho(true);
        engine::HttpClient::SetCurrent(nullptr);
        engine.RemoveSystem(http);
    }

    // A service object; its Start (the next frame) begins the first check. Its timeout is a tenth
    // of the game's, so the slow answer outlasts it without the test waiting out three seconds.
    InternetReachabilityService& Service(const std::string& endpoint) {
        auto& service =
            engine::GameObject::Create("reachability").AddComponent<InternetReachabilityService>();
        service.m_Endpoint = endpoint;
        service.m_RequestTimeoutMs = InternetReachabilityService::REQUEST_TIMEOUT_MS / 10;
        return service;
    }
    bool FramesUntilIdle() {
        return test::WaitFor([] { return !InternetReachabilityService::IsChecking(); },
                             [this] { engine.Tick(1.0 / 60); }, 10s);
    }
    // Start's check and any asked for in the same frame, to the end.
    void CheckAtStart(const std::string& endpoint) {
        Service(endpoint);
        engine.Tick(1.0 / 60);
        ASSERT_TRUE(FramesUntilIdle());
    }
    void BecomeReachable() {
        CheckAtStart(server.Url(""));
        ASSERT_TRUE(InternetReachabilityService::IsInternetReachable());
        log.clear();
    }
};

// Start checks; further checks asked for while it runs send nothing more.
TEST_F(InternetReachabilityServiceTest, OneRequestInFlightAndAnyAnswerCountsAsReachable) {
    Service(server.Url("/missing/")); // answers 404: still an answer
    engine.Tick(1.0 / 60);            // Start: the check is sent
    ASSERT_TRUE(InternetReachabilityService::IsChecking());
    InternetReachabilityService::CheckConnection();
    InternetReachabilityService::CheckConnection();
    ASSERT_TRUE(FramesUntilIdle());
    EXPECT_TRUE(InternetReachabilityService::IsInternetReachable());
    EXPECT_EQ(server.Requests("/missing/runtime"), 1);
    EXPECT_EQ(server.TotalRequests(), 1);
    EXPECT_TRUE(log.empty());

    InternetReachabilityService::CheckConnection(); // idle again: a new check goes out
    ASSERT_TRUE(FramesUntilIdle());
    EXPECT_EQ(server.Requests("/missing/runtime"), 2);
}

TEST_F(InternetReachabilityServiceTest, ARefusedConnectionIsUnreachableAndLogged) {
    BecomeReachable();
    test::RefusingPort refusing;
    CheckAtStart(refusing.Url(""));
    EXPECT_FALSE(InternetReachabilityService::IsInternetReachable());
    EXPECT_THAT(log, ElementsAre(StartsWith("NetworkError: Failed to connect to 127.0.0.1")));
}

TEST_F(InternetReachabilityServiceTest, AnEmptyEndpointFailsAtOnceWithoutARequest) {
    BecomeReachable();
    Service("");
    engine.Tick(1.0 / 60); // Start: the check ends within it
    EXPECT_FALSE(InternetReachabilityService::IsChecking());
    EXPECT_FALSE(InternetReachabilityService::IsInternetReachable());
    EXPECT_THAT(log, ElementsAre("NetworkError: no endpoint configured"));
    EXPECT_EQ(server.TotalRequests(), 1); // only BecomeReachable's
}

TEST_F(InternetReachabilityServiceTest, WithoutAnHttpClientTheCheckFails) {
    BecomeReachable();
    engine::HttpClient::SetCurrent(nullptr);
    CheckAtStart(server.Url(""));
    EXPECT_FALSE(InternetReachabilityService::IsInternetReachable());
    EXPECT_THAT(log, ElementsAre("NetworkError: no HTTP client installed"));
}

// The server answers after 4 s; the check gives up once its timeout (300 ms here) has passed. The
// elapsed time in the message is the transfer's own clock, which can read 299 ms.
TEST_F(InternetReachabilityServiceTest, AnAnswerAfterTheTimeoutIsTooLate) {
    BecomeReachable();
    CheckAtStart(server.Url("/slow"));
    EXPECT_FALSE(InternetReachabilityService::IsInternetReachable());
    EXPECT_THAT(log, ElementsAre(StartsWith("NetworkError: Operation timed out after ")));
    EXPECT_EQ(server.Requests("/slow/runtime"), 1);
}

// A scene load kills the component mid-check: the flag does not stay stuck, and the next
// scene's service checks again.
TEST_F(InternetReachabilityServiceTest, ACheckCutShortByItsComponentsDeathFreesTheFlag) {
    auto& first = Service(server.Url("/slow"));
    engine.Tick(1.0 / 60);
    ASSERT_TRUE(test::WaitFor([&] { return server.Requests("/slow/runtime") == 1; }, [] {}, 10s));
    ASSERT_TRUE(InternetReachabilityService::IsChecking());
    engine::Object::Destroy(&first.GetGameObject());
    engine.Tick(1.0 / 60);
    EXPECT_FALSE(InternetReachabilityService::IsChecking());

    CheckAtStart(server.Url(""));
    EXPECT_TRUE(InternetReachabilityService::IsInternetReachable());
    EXPECT_EQ(server.Requests("/runtime"), 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
