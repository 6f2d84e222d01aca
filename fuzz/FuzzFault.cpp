/*
 * Ends the run at the first failed expectation.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

void FuzzFault(const char* what) {
    std::fprintf(stderr, "fuzz: expectation failed: %s\n", what);
    // Must not return: the declaration is [[noreturn]].
    std::abort();
}
