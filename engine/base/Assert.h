#pragma once
// Programmer errors: a broken contract stops the program with the condition and a hint at the
// likely cause. Bad data is never asserted on; it is reported (see engine/data).
#include <cstdio>
#include <cstdlib>

#define ENGINE_ASSERT(cond, hint)                                                                            \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, hint);     \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
