// The command-line flags every program of ours takes.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime.h"

namespace plat {
namespace {

// Prints to stderr for a bad flag and to stdout for --help. The name is copied into a string
// because %s needs a terminating NUL, which a string_view does not promise.
void usage(std::string_view name, FILE* to) {
    std::string n(name);
    std::fprintf(to,
                 "usage: %s [options]\n"
                 "  --headless           no visible window; frames are written to files\n"
                 "  --frames N           stop after N frames\n"
                 "  --dt S               fixed frame time in seconds (e.g. 0.0166)\n"
                 "  --screenshot FILE    save the last frame as PNG\n"
                 "  --audio-out FILE.wav write the mixed audio to a WAV file\n"
                 "  --input FILE         scripted input events, one per line\n"
                 "  --frames-dir DIR     where frames go (default out/frames; emptied of the\n"
                 "                       frames of an earlier run first)\n"
                 "  --frames-every N     also write every Nth frame there\n"
                 "  --size WxH           window and frame size (default 1280x720)\n"
                 "  --seed N             seed of the random source\n"
                 "  --help               show this text\n"
                 "Relative paths are taken from the current folder. Exit status: 0 when the run\n"
                 "went through, 1 when it failed, 2 for a bad flag or a file it cannot use.\n",
                 n.c_str());
}

// Takes the text only when all of it is a number: "12x" parses as 12 but stops at the x, so the
// end check refuses it. Leading spaces, a leading plus and values too big for long long fail too.
// out may have been written even when the answer is false.
bool to_int(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// As to_int, but over the full unsigned 64-bit range. from_chars takes no minus sign for an
// unsigned type, so "-1" is refused rather than wrapped round.
bool to_u64(std::string_view s, std::uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod needs a NUL-terminated text, hence the std::string. The empty check matters: on "" strtod
// leaves end at the terminator, which would pass the last test. "nan" and "inf" parse as numbers
// here, so the caller's range check must refuse them.
bool to_double(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

// Fills a copy of the caller's options and assigns it back only when every flag has passed, so a
// failure leaves out untouched. Options without a flag keep the values the caller put there; of a
// repeated flag the last one counts.
bool parse_run_options(int argc, char** argv, RunOptions& out, std::string_view usage_name) {
    RunOptions o = out;
    // Answers false itself, so each error below can report and leave in one return statement.
    auto fail = [&](const std::string& why) {
        std::string n(usage_name);
        std::fprintf(stderr, "%s: %s\n", n.c_str(), why.c_str());
        usage(usage_name, stderr);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i] ? argv[i] : "";
        std::string value;
        static const char* const known[] = {"--headless", "--help",        "--frames",
                                            "--dt",       "--screenshot",  "--audio-out",
                                            "--input",    "--frames-dir",  "--frames-every",
                                            "--size",     "--seed"};
        // Without an '=' find gives npos and substr takes the whole argument. The name is checked
        // before any value is fetched, so a misspelt last flag is reported as unknown, not as
        // lacking a value.
        std::string name = flag.substr(0, flag.find('='));
        if (std::none_of(std::begin(known), std::end(known),
                         [&](const char* k) { return name == k; }))
            return fail("unknown flag '" + name + "'");
        // --flag=value is taken as well as --flag value.
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Splits at the first '=' only, so --input=a=b gives the value "a=b". --input= gives
            // an empty value, which the flag's own branch refuses.
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            if (flag == "--headless" || flag == "--help")
                return fail("'" + flag + "' takes no value");
        } else if (flag != "--headless" && flag != "--help") {
            if (i + 1 >= argc) return fail("'" + flag + "' needs a value");
            // Steps i over the value so that the loop does not read it as a flag. Whatever comes
            // next is taken: in "--frames --headless" the value is "--headless", which to_int then
            // refuses.
            value = argv[++i] ? argv[i] : "";
        }
        long long n = 0;
        if (flag == "--help") {  // asked for: the usage on stdout, and a clean exit
            usage(usage_name, stdout);
            std::fflush(stdout);
            // Ends the process on the spot: flags before --help have been checked by now, those
            // after it are not looked at.
            std::exit(0);
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--frames") {
            // The upper bound also keeps the number within int, so the cast below loses nothing.
            if (!to_int(value, n) || n < 1 || n > 100000000)
                return fail("--frames wants a whole number of frames, 1 or more");
            o.frames = static_cast<int>(n);
        } else if (flag == "--dt") {
            double d = 0;
            // Written as !(d > 0) so that NaN, which fails every comparison, is refused as well; d
            // > 10 refuses infinity.
            if (!to_double(value, d) || !(d > 0) || d > 10)
                return fail("--dt wants a frame time in seconds, above 0 and at most 10");
            o.dt = d;
        } else if (flag == "--screenshot") {
            if (value.empty()) return fail("--screenshot wants a file name");
            o.screenshot = value;
        } else if (flag == "--audio-out") {
            if (value.empty()) return fail("--audio-out wants a file name");
            o.audio_out = value;
        } else if (flag == "--input") {
            if (value.empty()) return fail("--input wants a file name");
            o.input = value;
        } else if (flag == "--frames-dir") {
            if (value.empty()) return fail("--frames-dir wants a folder");
            o.frames_dir = value;
        } else if (flag == "--frames-every") {
            if (!to_int(value, n) || n < 1 || n > 100000000)
                return fail("--frames-every wants a whole number, 1 or more");
            o.frames_every = static_cast<int>(n);
        } else if (flag == "--size") {
            // "1280x720" splits at index 4 into "1280" and "720". A second x stays in the height
            // part, so "1x2x3" fails in to_int.
            size_t x = value.find_first_of("xX");
            long long w = 0, h = 0;
            if (x == std::string::npos || !to_int(std::string_view(value).substr(0, x), w) ||
                !to_int(std::string_view(value).substr(x + 1), h) || w < 1 || h < 1 ||
                w > 16384 || h > 16384)
                return fail("--size wants WIDTHxHEIGHT, e.g. 1280x720");
            o.window_width = static_cast<int>(w);
            o.window_height = static_cast<int>(h);
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!to_u64(value, seed)) return fail("--seed wants a whole number, 0 or more");
            o.seed = seed;
        }
    }
    o.program = std::string(usage_name);
    out = o;
    return true;
}

}  // namespace plat
