// The main of every bench_* program: the benchmark library's flags, and like every program of
// ours, a usage message and exit status 2 for a flag it does not take or a value it cannot use.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool help_asked = false;
const char* prog = "bench";

void print_usage_to_stderr() {
    std::fprintf(stderr,
                 "usage: %s [--benchmark_filter=REGEX] [--benchmark_format=console|json|csv]\n"
                 "       [--benchmark_out=FILE] [--benchmark_repetitions=N] [--help] ...\n"
                 "(--help lists every flag)\n",
                 prog);
}

// The library calls this for --help and for a flag value it rejects (then exits 0 itself);
// only --help is a clean exit.
void usage() {
    if (help_asked) {
        benchmark::PrintDefaultHelp();
        std::fflush(stdout);
        std::exit(0);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%s: a benchmark flag has a value it cannot take\n", prog);
    print_usage_to_stderr();
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0 && argv[0]) prog = argv[0];
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::strcmp(argv[i], "--help") == 0) help_asked = true;
    benchmark::Initialize(&argc, argv, usage);
    // What the library left in argv is not one of its flags.
    if (argc > 1) {
        for (int i = 1; i < argc; ++i)
            std::fprintf(stderr, "%s: unknown flag '%s'\n", prog, argv[i] ? argv[i] : "");
        print_usage_to_stderr();
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
