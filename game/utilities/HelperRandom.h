#pragma once
// Helper's random utilities: in-place shuffling on the global generator (RandomNumber).
#include "game/utilities/RandomNumber.h"

#include <algorithm>
#include <vector>

namespace Corvane::Utilities::Helper {

// Fisher-Yates from the end: every order is equally likely.
template <class T> void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = RandomNumber::GetNextRandomNumber(0, n);
        --n;
        std::iter_swap(list.begin() + k, list.begin() + n);
    }
}

} // namespace Corvane::Utilities::Helper
