#pragma once
// What every fuzz target defines: the entry points libFuzzer calls, and the tokens its inputs
// are made of (for the seeded random run of the test suite, and as a libFuzzer dictionary
// through scripts/fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
std::vector<std::string> fuzz_dictionary();
// Releases what LLVMFuzzerInitialize made, after the seeded run (libFuzzer never calls it).
void fuzz_finish();

// Stops the run with a message when a property of the target does not hold.
#define FUZZ_CHECK(cond)                                                               \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)
