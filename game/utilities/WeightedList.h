#pragma once
// WeightedList: picks one element with odds proportional to its weight, reproducibly: the pick
// depends only on the seed and the list.
//
// Every GetRandom makes a fresh std::mt19937 seeded with the integer seed (as unsigned 32 bits)
// and draws r uniformly in [0, total weight) from its raw output by rejection, so the same seed
// and list give the same element on every run and platform; change the seed to vary the pick.
// A string seed is hashed with 32-bit FNV-1a over its UTF-8 bytes. Elements are walked in
// ascending weight (equal weights keep list order) and the first whose running sum exceeds r is
// taken; an empty list, or one whose total weight is not positive, gives a value-initialised T.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace Corvane::Utilities {

template <class T> struct WeightedElement {
    T Element{};
    int Weight = 0;
};

namespace detail {
// 32-bit FNV-1a of the bytes, read as a signed seed.
std::int32_t HashSeed(std::string_view text);
// The draw r in [0, total) of a generator freshly seeded with `seed`; total must be positive.
std::int64_t SeededDraw(std::int32_t seed, std::int64_t total);
} // namespace detail

template <class T> class WeightedList {
public:
    std::vector<WeightedElement<T>> m_Elements;

    void SetSeed(int seed) { _randomSeed = seed; }
    void SetSeed(std::string_view seed) { _randomSeed = detail::HashSeed(seed); }
    int RandomSeed() const { return _randomSeed; }

    T GetRandom() const {
        std::int64_t total = 0;
        for (const auto& e : m_Elements) {
            total += e.Weight;
        }
        if (total <= 0) {
            return T{};
        }
        std::vector<const WeightedElement<T>*> ordered;
        ordered.reserve(m_Elements.size());
        for (const auto& e : m_Elements) {
            ordered.push_back(&e);
        }
        std::stable_sort(
            ordered.begin(), ordered.end(),
            [](const WeightedElement<T>* a, const WeightedElement<T>* b) { return a->Weight < b->Weight; });
        const std::int64_t r = detail::SeededDraw(_randomSeed, total);
        std::int64_t sum = 0;
        for (const WeightedElement<T>* e : ordered) {
            sum += e->Weight;
            if (sum > r) {
                return e->Element;
            }
        }
        return T{};
    }

private:
    int _randomSeed = 0;
};

} // namespace Corvane::Utilities
