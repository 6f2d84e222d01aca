// The debug panel's option containers and registry: how options are listed, how written values
// are corrected or refused, and that actions run only by their own name.
#include "engine/debugpanel/DebugPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gives a container getters and setters bound by reference to a local Values, so a write
// made by option name lands in a plain field and a read comes back from it. MakeContainer supplies
// the shared options, which the tests then drive through SetValue, Step and Invoke. The registry
// test checks shared ownership of whole containers instead. Because the lambdas hold references, a
// Values has to outlive every call made through its container.
struct Values {
    int count = 0;
    float speed = 0;
    bool on = false;
    int mode = 0;
    int clicks = 0;
};

// A container over `values` with every kind of option, in two categories added interleaved.
std::shared_ptr<engine::DebugOptionContainer> MakeContainer(Values& values) {
    auto container = std::make_shared<engine::DebugOptionContainer>();
    container->AddAction("Actions", "Click", [&values] { ++values.clicks; });
    auto* count = container->AddInt(
        "Numbers", "Count", [&values] { return values.count; }, [&values](int v) { values.count = v; });
    // The later numbers rest on these limits: 250 is read back as 100, -80 as -5, and three steps
    // from 0 give 15.
    count->min = -5;
    count->max = 100;
    count->increment = 5;
    count->displayName = "How many";
    container->AddFloat(
        "Numbers", "Speed", [&values] { return values.speed; }, [&values](float v) { values.speed = v; });
    auto* on = container->AddBool(
        "Actions", "On", [&values] { return values.on; }, [&values](bool v) { values.on = v; });
    // Puts On ahead of Click, although Click was added first.
    on->sortOrder = -1;
    // The stored value is an index into this list, so only 0 to 2 can be written.
    container->AddChoice(
        "Numbers", "Mode", {"A", "B", "C"}, [&values] { return values.mode; },
        [&values](int v) { values.mode = v; });
    return container;
}

TEST(DebugOptionContainerTest, ListsCategoriesInFirstOrderAndOptionsBySortOrder) {
    Values values;
    auto container = MakeContainer(values);

    // Actions leads because Click was the first option added; On, added after Count, joins the
    // existing category.
    EXPECT_EQ(container->Categories(), (std::vector<std::string>{"Actions", "Numbers"}));
    auto names = [&](const char* category) {
        std::vector<std::string> listed;
        for (const auto* option : container->OptionsIn(category)) {
            listed.push_back(option->name);
        }
        return listed;
    };
    EXPECT_EQ(names("Actions"), (std::vector<std::string>{"On", "Click"}));
    // None of these sets a sort order, so they stay in the order they were added.
    EXPECT_EQ(names("Numbers"), (std::vector<std::string>{"Count", "Speed", "Mode"}));
    EXPECT_EQ(container->Find("Count")->displayName, "How many");
    EXPECT_EQ(container->Find("Speed")->displayName, "Speed");

    // A second option of a taken name is refused and leaves the first in place.
    EXPECT_EQ(container->AddAction("Other", "Count", [] {}), nullptr);
    EXPECT_EQ(container->Find("Count")->kind, engine::DebugOptionKind::Int);
    EXPECT_EQ(container->Options().size(), 5u);
}

TEST(DebugOptionContainerTest, CorrectsOrRefusesWrittenValues) {
    struct Case {
        const char* name;
        double written;
        bool accepted;
        // For a refused write this is the untouched starting 0; Click and Missing have nothing to
        // read, so theirs goes unused.
        double read; // after the write
    };
    const Case cases[] = {
        {"Count", 7.6, true, 8},   // rounded
        {"Count", 250, true, 100}, // clamped to the maximum
        {"Count", -80, true, -5},  // and the minimum
        {"Count", std::nan(""), false, 0},
        {"Count", std::numeric_limits<double>::infinity(), false, 0},
        {"Speed", 0.25, true, 0.25}, // floats kept as written
        {"On", 1, true, 1},
        {"Mode", 2, true, 2},
        {"Mode", 3, false, 0}, // no such choice
        {"Mode", -1, false, 0},
        {"Click", 1, false, 0}, // actions take no value
        {"Missing", 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " <- " + std::to_string(c.written));
        // Fresh values for each case, so a refused write must read 0 and not what an earlier case
        // left behind.
        Values values;
        auto container = MakeContainer(values);
        EXPECT_EQ(container->SetValue(c.name, c.written), c.accepted);
        // Missing fails the first test and Click the second; both must give an empty optional.
        if (container->Find(c.name) && container->Find(c.name)->IsValue()) {
            EXPECT_DOUBLE_EQ(*container->GetValue(c.name), c.read);
        } else {
            EXPECT_FALSE(container->GetValue(c.name).has_value());
        }
        // Writing 1 to Click must not run it.
        EXPECT_EQ(values.clicks, 0);
    }
}

TEST(DebugOptionContainerTest, StepsByIncrementAndInvokesOnlyActions) {
    Values values;
    auto container = MakeContainer(values);

    // Steps count increments: 3 * 5 gives 15, then -100 * 5 runs far below the minimum and is
    // clamped to -5.
    EXPECT_TRUE(container->Step("Count", 3));
    EXPECT_EQ(values.count, 15);
    EXPECT_TRUE(container->Step("Count", -100));
    EXPECT_EQ(values.count, -5);
    // Speed sets no increment of its own, so two steps reaching 0.2 pin the default at 0.1.
    EXPECT_TRUE(container->Step("Speed", 2));
    EXPECT_FLOAT_EQ(values.speed, 0.2f);
    // A choice stepped out of range is refused, while Count above was clamped and accepted.
    EXPECT_FALSE(container->Step("Mode", -1)); // below the first choice
    EXPECT_EQ(values.mode, 0);

    EXPECT_FALSE(container->Invoke("Count"));
    EXPECT_FALSE(container->Invoke("Missing"));
    EXPECT_TRUE(container->Invoke("Click"));
    EXPECT_TRUE(container->Invoke("Click"));
    EXPECT_EQ(values.clicks, 2);
}

TEST(DebugPanelTest, RegistryListsEachContainerOnceAndKeepsItAlive) {
    engine::DebugPanel panel;
    Values values;
    auto first = MakeContainer(values);
    auto second = std::make_shared<engine::DebugOptionContainer>();
    // Observes the container's lifetime without extending it.
    std::weak_ptr<engine::DebugOptionContainer> watch = first;

    EXPECT_TRUE(panel.AddOptionContainer(first));
    EXPECT_FALSE(panel.AddOptionContainer(first));
    EXPECT_FALSE(panel.AddOptionContainer(nullptr));
    EXPECT_TRUE(panel.AddOptionContainer(second));
    ASSERT_EQ(panel.Containers().size(), 2u);
    EXPECT_EQ(panel.Containers()[0], first);

    // Taken before the reset, since removal goes by address. By the second removal the object is
    // gone, so the address can only serve as a key to compare.
    const auto* raw = first.get();
    first.reset();
    // The panel now holds the only owning reference, so removal destroys the container.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(panel.RemoveOptionContainer(raw));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(panel.RemoveOptionContainer(raw));
    EXPECT_TRUE(panel.Contains(second.get()));
    EXPECT_EQ(&engine::DebugPanel::Current(), &engine::DebugPanel::Current());
}

} // namespace
