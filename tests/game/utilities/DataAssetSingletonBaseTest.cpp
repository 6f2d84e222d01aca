/*
 * Finds a shared data asset by type in the "Singletons" resource folder and hands out the same
 * object until it is destroyed. A failed lookup logs an error and returns null without being
 * remembered, so an asset added later is still found. The fixture captures the log, which shows
 * when a load took place.
 */
#include "game/utilities/DataAssetSingletonBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Corvane::Utilities;

namespace singleton_test {
class Tuning : public DataAssetSingletonBase<Tuning> {
public:
    using DataAssetSingletonBase::DataAssetSingletonBase;
    float speed = 1.0f;
};
class SpecialTuning : public Tuning {
public:
    using Tuning::Tuning;
};
class Unrelated : public DataAsset {
public:
    using DataAsset::DataAsset;
};
} // namespace singleton_test

namespace {

using singleton_test::Tuning;

class DataAssetSingleton : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders outlive a single test, so they are emptied both before and after; an asset
        // left behind would be found first by the next test.
        ResourceFolders::Clear("Singletons");
        engine::Log::SetEcho(false);
        _previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            // Any level other than Error gets the "I " prefix.
            log.push_back((level == engine::LogLevel::Error ? "E " : "I ") + std::string(message));
        });
    }
    void TearDown() override {
        // The installed sink captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        engine::Log::SetSink(_previous);
        engine::Log::SetEcho(true);
        ResourceFolders::Clear("Singletons");
    }
    std::vector<std::string> log;

private:
    engine::Log::Sink _previous;
};

TEST_F(DataAssetSingleton, MissingAssetLogsTheTypeAndIsLookedForAgainNextTime) {
    ResourceFolders::Add("Singletons", std::make_shared<singleton_test::Unrelated>("Other"));
    ResourceFolders::Add("Elsewhere", std::make_shared<Tuning>("Wrong folder"));
    EXPECT_EQ(Tuning::Instance(), nullptr);
    // The expected text includes the namespace, so moving or renaming Tuning changes it.
    EXPECT_EQ(log,
              std::vector<std::string>{"E Could not initialize Singleton of type singleton_test::Tuning"});

    ResourceFolders::Add("Singletons", std::make_shared<Tuning>("Late"));
    ASSERT_NE(Tuning::Instance(), nullptr);
    EXPECT_EQ(Tuning::Instance()->Name(), "Late");
    // The fixture clears only "Singletons", so this test empties its extra folder itself.
    ResourceFolders::Clear("Elsewhere");
}

TEST_F(DataAssetSingleton, KeepsTheFirstAssetLoadsOnceAndReloadsWhenItIsDestroyed) {
    ResourceFolders::Add("Singletons", std::make_shared<singleton_test::SpecialTuning>("First"));
    ResourceFolders::Add("Singletons", std::make_shared<Tuning>("Second"));
    Tuning* first = Tuning::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "First"); // a subclass counts as a Tuning
    // A changed field shows that later calls return this object and not a freshly loaded copy.
    first->speed = 3.0f;
    EXPECT_EQ(Tuning::Instance(), first);
    EXPECT_EQ(Tuning::Instance()->speed, 3.0f);
    EXPECT_EQ(log, std::vector<std::string>{"I Singleton Initialized : First"});

    // The pointer is not used after this; the next call has to notice the loss and take the
    // remaining asset.
    ResourceFolders::Destroy(first);
    ASSERT_NE(Tuning::Instance(), nullptr);
    EXPECT_EQ(Tuning::Instance()->Name(), "Second");
    EXPECT_EQ(log.back(), "I Singleton Initialized : Second");
}

} // namespace
