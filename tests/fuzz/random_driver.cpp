// Runs a fuzz target's entry point on seeded random inputs, for the test suite: the same
// entry point libFuzzer drives, fed N inputs made from the target's dictionary and random
// bytes, so a run is repeatable from its seed and takes seconds.
//
//     fuzz_run_<target> [--runs N] [--seed S] [--max-length L]
//     fuzz_run_<target> --dictionary      (prints the tokens as a libFuzzer dictionary)
//
// Exits 0 when every input went through; a failed check aborts (and the sanitizers report).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace {

bool read_count(const char* text, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return end && *end == '\0' && end != text;
}

// An input of up to `max` bytes: dictionary tokens and random bytes, mixed.
std::string make_input(std::mt19937_64& rng, const std::vector<std::string>& tokens, size_t max) {
    std::string out;
    const size_t target = std::uniform_int_distribution<size_t>(0, max)(rng);
    while (out.size() < target) {
        const unsigned pick = std::uniform_int_distribution<unsigned>(0, 9)(rng);
        if (pick < 6 && !tokens.empty()) {
            out += tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(rng)];
        } else if (pick < 9) {
            out += static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7e)(rng));
        } else {
            out += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
    }
    if (out.size() > max) out.resize(max);
    return out;
}

// One token as a dictionary entry: quoted, with quotes, backslashes and other bytes than
// printable ASCII escaped.
void print_entry(const std::string& token) {
    std::printf("\"");
    for (unsigned char c : token) {
        if (c == '"' || c == '\\' || c < 0x20 || c > 0x7e)
            std::printf("\\x%02x", c);
        else
            std::printf("%c", c);
    }
    std::printf("\"\n");
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long runs = 1000, seed = 1, max_length = 256;
    if (argc == 2 && std::strcmp(argv[1], "--dictionary") == 0) {
        for (const std::string& token : fuzz_dictionary()) print_entry(token);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        unsigned long long* value = nullptr;
        if (std::strcmp(argv[i], "--runs") == 0) value = &runs;
        else if (std::strcmp(argv[i], "--seed") == 0) value = &seed;
        else if (std::strcmp(argv[i], "--max-length") == 0) value = &max_length;
        if (!value || i + 1 >= argc || !read_count(argv[++i], *value)) {
            std::fprintf(stderr, "usage: %s [--runs N] [--seed S] [--max-length L]\n", argv[0]);
            return 2;
        }
    }
    LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<std::string> tokens = fuzz_dictionary();
    std::mt19937_64 rng(seed);
    for (unsigned long long n = 0; n < runs; ++n) {
        const std::string input = make_input(rng, tokens, max_length);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    fuzz_finish();
    std::printf("%llu seeded inputs (seed %llu) went through\n", runs, seed);
    return 0;
}
