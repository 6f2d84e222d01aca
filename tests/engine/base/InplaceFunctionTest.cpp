#include "engine/base/InplaceFunction.h"

#include "engine/base/AllocCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace {

// Counts how many copies of it are alive, so a leak or a double destruction shows.
struct Alive {
    explicit Alive(int* count) : count(count) { ++*count; }
    Alive(const Alive& other) : count(other.count) { ++*count; }
    Alive(Alive&& other) noexcept : count(other.count) { ++*count; }
    ~Alive() { --*count; }
    int* count;
};

// A capture the size of what the game keeps (object refs, a pointer, numbers) and one too big
// to fit, which must still behave the same, from the heap.
template <std::size_t Padding> struct Case { static constexpr std::size_t PADDING = Padding; };
template <class C> class InplaceFunctionCases : public ::testing::Test {};
using Sizes = ::testing::Types<Case<16>, Case<200>>;
TYPED_TEST_SUITE(InplaceFunctionCases, Sizes);

TYPED_TEST(InplaceFunctionCases, CopiesMovesAndDestroysItsCallableExactlyOnce) {
    int alive = 0;
    int calls = 0;
    {
        std::array<char, TypeParam::PADDING> padding{};
        padding[0] = 3;
        auto make = [&] { return [token = Alive(&alive), padding, &calls] { calls += padding[0]; }; };
        EXPECT_EQ(Callback::FITS_INLINE<decltype(make())>, TypeParam::PADDING < 48);
        Callback f = make();
        EXPECT_EQ(alive, 1);

        Callback copy = f;
        EXPECT_EQ(alive, 2);
        Callback moved = std::move(f);
        EXPECT_FALSE(f);
        EXPECT_EQ(alive, 2);
        copy();
        moved();
        EXPECT_EQ(calls, 6);

        moved = copy; // assigning over a full one destroys what it held
        EXPECT_EQ(alive, 2);
        copy = nullptr;
        EXPECT_EQ(alive, 1);
        f = std::move(moved);
        f();
        EXPECT_EQ(calls, 9);
    }
    EXPECT_EQ(alive, 0);
}

TEST(InplaceFunctionTest, TheGamesCapturesAllocateNothing) {
    if (!AllocCounter::Enabled()) {
        GTEST_SKIP() << "allocation counter not linked";
    }
    int hits = 0;
    std::function<void()> inner = [&hits] { ++hits; };
    const std::uint64_t before = AllocCounter::Count();
    {
        // Pointers, ids, a float and a whole std::function, as tween and routine callbacks hold.
        Callback a = [&hits, id = std::uint64_t{7}, scale = 1.5f, p = &hits] {
            *p += static_cast<int>(id * scale);
        };
        Callback b = std::move(inner);
        Callback c = a;
        a();
        b();
        c();
    }
    EXPECT_EQ(AllocCounter::Count() - before, 0u);
    EXPECT_EQ(hits, 10 + 1 + 10);
}

TEST(InplaceFunctionTest, EmptySourcesMakeAnEmptyFunction) {
    const std::function<void()> none;
    void (*null)() = nullptr;
    EXPECT_FALSE(Callback(none));
    EXPECT_FALSE(Callback(null));
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_FALSE(Callback());
    EXPECT_TRUE(Callback([] {}));
}

TEST(InplaceFunctionTest, ArgumentsResultsAndMoveOnlyCaptures) {
    InplaceFunction<std::string(const std::string&, int)> join =
        [prefix = std::make_unique<std::string>(">")](const std::string& s, int n) {
            return *prefix + s + std::to_string(n);
        };
    auto moved = std::move(join);
    EXPECT_EQ(moved("a", 2), ">a2");

    int counter = 0;
    const InplaceFunction<int()> next = [counter]() mutable { return ++counter; }; // state kept between calls
    next();
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(counter, 0);
}

} // namespace
} // namespace engine
