#include "engine/events/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Records which subscribers were called, in order.
struct CallLog {
    std::vector<std::string> calls;
    std::function<void(int)> Record(std::string name) {
        return [this, name](int value) { calls.push_back(name + std::to_string(value)); };
    }
};

TEST(EventTest, RaiseCallsSubscribersInSubscriptionOrderWithTheArguments) {
    Event<int> event;
    CallLog log;
    event.Subscribe(log.Record("a"));
    event.Subscribe(log.Record("b"));
    event.Subscribe(log.Record("c"));

    event.Raise(1);
    event(2);

    EXPECT_EQ(log.calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
    EXPECT_EQ(event.SubscriberCount(), 3u);
}

TEST(EventTest, ArgumentsPassedByReferenceReachTheCaller) {
    Event<const std::string&, int&> event;
    event.Subscribe([](const std::string& text, int& total) { total += static_cast<int>(text.size()); });
    event.Subscribe([](const std::string&, int& total) { total *= 10; });
    int total = 1;
    event.Raise("four", total);
    EXPECT_EQ(total, 50);
}

TEST(EventTest, UnsubscribeRemovesOnlyThatSubscriberAndKeepsTheOrder) {
    Event<int> event;
    CallLog log;
    event.Subscribe(log.Record("a"));
    Connection b = event.Subscribe(log.Record("b"));
    Connection c = event.Subscribe(log.Record("c"));
    event.Subscribe(log.Record("d"));

    EXPECT_TRUE(event.Unsubscribe(b));
    EXPECT_FALSE(b.Connected());
    EXPECT_TRUE(c.Disconnect());
    EXPECT_FALSE(c.Disconnect()); // twice is harmless
    EXPECT_FALSE(event.Unsubscribe(b));
    EXPECT_FALSE(Connection().Disconnect());

    event.Raise(0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a0", "d0"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(EventTest, CopiesOfAConnectionNameTheSameSubscription) {
    Event<> event;
    Connection original = event.Subscribe([] {});
    Connection copy = original;
    EXPECT_TRUE(copy.Connected());
    EXPECT_TRUE(copy.Disconnect());
    EXPECT_FALSE(original.Connected());
    EXPECT_FALSE(original.Disconnect());
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, ClearRemovesEverySubscriber) {
    Event<int> event;
    CallLog log;
    Connection a = event.Subscribe(log.Record("a"));
    event.Subscribe(log.Record("b"));
    event.Clear();
    event.Raise(0);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(a.Connected());
    EXPECT_EQ(event.SubscriberCount(), 0u);

    event.Subscribe(log.Record("c")); // still usable afterwards
    event.Raise(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"c1"}));
}

TEST(EventTest, CallbackWithStateIsOneObjectAcrossListChanges) {
    // Changing the list must not copy a mutable callback: its state would fork.
    Event<> event;
    std::vector<int> seen;
    event.Subscribe([&seen, count = 0]() mutable { seen.push_back(++count); });
    event.Raise();
    Connection other = event.Subscribe([] {});
    event.Raise();
    other.Disconnect();
    event.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------------------- changes during a raise

// A raise keeps the list of subscribers it started with.

TEST(EventTest, SubscriberAddedDuringARaiseIsFirstCalledByTheNextRaise) {
    Event<int> event;
    CallLog log;
    bool added = false;
    event.Subscribe([&](int) {
        if (!added) {
            added = true;
            event.Subscribe(log.Record("late"));
        }
    });
    event.Subscribe(log.Record("b"));

    event.Raise(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b1"}));
    event.Raise(2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b1", "b2", "late2"}));
}

TEST(EventTest, SubscriberRemovedDuringARaiseIsStillCalledByThatRaise) {
    Event<int> event;
    CallLog log;
    Connection victim;
    event.Subscribe([&](int) { victim.Disconnect(); });
    victim = event.Subscribe(log.Record("victim"));

    event.Raise(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"victim1"})); // still in this raise's list
    EXPECT_FALSE(victim.Connected());
    event.Raise(2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"victim1"}));
}

TEST(EventTest, CallbackCanUnsubscribeItselfWhileItRuns) {
    // The callback's captures must outlive its own Disconnect(): the string below lives in the
    // callback, and the sanitizer build reports a use after free if the list let go of it.
    Event<int> event;
    std::vector<std::string> calls;
    auto self = std::make_shared<Connection>();
    *self = event.Subscribe([&calls, self, name = std::string(64, 'x')](int value) {
        self->Disconnect();
        calls.push_back(name.substr(0, 4) + std::to_string(value));
    });
    event.Subscribe([&calls](int value) { calls.push_back("next" + std::to_string(value)); });
    self.reset(); // the callback now holds the only reference to its connection

    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"xxxx1", "next1", "next2"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(EventTest, CallbackCanDestroyTheEventItIsCalledBy) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    event->Subscribe([&] {
        calls.push_back("first");
        event.reset();
    });
    event->Subscribe([&calls, name = std::string(64, 's')] { calls.push_back(name.substr(0, 6)); });
    event->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "ssssss"}));
    EXPECT_EQ(event, nullptr);
}

// ---------------------------------------------------------------------------- lifetimes

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    Connection connection;
    ScopedConnection scoped;
    {
        Event<> event;
        connection = event.Subscribe([] {});
        scoped = event.Subscribe([] {});
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(connection.Disconnect());
    EXPECT_FALSE(scoped.Connected());
    // scoped disconnects from the destroyed event when this test ends.
}

TEST(EventTest, ScopedConnectionDisconnectsWhenDestroyedOrReplaced) {
    Event<int> event;
    CallLog log;
    {
        ScopedConnection listener = event.Subscribe(log.Record("a"));
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a1"}));

    ScopedConnection slot = event.Subscribe(log.Record("b"));
    slot = event.Subscribe(log.Record("c"));  // assigning over disconnects "b"
    ScopedConnection moved = std::move(slot); // moving hands over without disconnecting
    EXPECT_FALSE(slot.Connected());
    EXPECT_TRUE(moved.Connected());
    event.Raise(3);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a1", "c3"}));

    Connection kept = moved.Release();
    moved = ScopedConnection();
    EXPECT_TRUE(kept.Connected()); // released: the scoped connection no longer owns it
}

TEST(EventDeathTest, UnsubscribingAConnectionOfAnotherEventIsAProgrammerError) {
    Event<> first;
    Event<> second;
    Connection fromSecond = second.Subscribe([] {});
    EXPECT_DEATH(first.Unsubscribe(fromSecond), "connection of another event");
}

// ---------------------------------------------------------------------------- threads

TEST(EventTest, ConcurrentSubscribersAndUnsubscribersLoseNothing) {
    // Every change replaces the whole list, so two threads changing it at once race; the loser's
    // compare-and-exchange fails and it must rebuild from the winner's list. Without the retry,
    // subscriptions (or removals) would silently vanish and the counts below would be off.
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 300;
    Event<> event;
    std::vector<std::atomic<int>> calls(THREADS * PER_THREAD);
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) {
            }
            std::vector<Connection> mine;
            for (int i = 0; i < PER_THREAD; ++i) {
                const int slot = t * PER_THREAD + i;
                mine.push_back(event.Subscribe([&calls, slot] { calls[slot].fetch_add(1); }));
                if (i % 2 == 1) {
                    EXPECT_TRUE(mine[i - 1].Disconnect()); // drop every even one again
                }
            }
            finished.fetch_add(1);
        });
    }
    // A raiser works on snapshots while the list is being replaced under it.
    std::thread raiser([&] {
        while (!go.load()) {
        }
        while (finished.load() < THREADS) {
            event.Raise();
        }
    });
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    raiser.join();

    ASSERT_EQ(event.SubscriberCount(), static_cast<std::size_t>(THREADS * PER_THREAD / 2));
    std::vector<int> before(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        before[i] = calls[i].load();
    }
    event.Raise();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int expected = (i % PER_THREAD) % 2 == 1 ? 1 : 0;
        ASSERT_EQ(calls[i].load() - before[i], expected) << "subscriber " << i;
    }
}

} // namespace
} // namespace engine
