#pragma once
// The entry points every fuzz target defines, as libFuzzer calls them. Built with clang's
// -fsanitize=fuzzer (`make fuzz`) they are driven by libFuzzer; in the ordinary build
// ReplayMain.cpp runs them over the checked-in corpus, one input per file (`make test`).
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A fault found by a target that no sanitizer would see: a wrong answer. Aborts with the reason,
// which libFuzzer reports as a crash (and keeps the input).
[[noreturn]] void FuzzFault(const char* what);
#define FUZZ_EXPECT(condition)                                                                               \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            FuzzFault(#condition);                                                                           \
        }                                                                                                    \
    } while (false)
