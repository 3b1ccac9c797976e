/*
 * Sorts the command line into the game's own flags and the rest, which goes on to the runtime's
 * parser in its old order. One loop fills GameOptions and stops at the first bad value; flags that
 * depend on each other are checked after it, so their order does not matter. Bad flags go through
 * one helper that prints the reason and the usage to stderr.
 */
#include "game/main/game_options.h"

#include <cstdio>
#include <cstdlib>

namespace game {
namespace {

constexpr const char* program = "tavelo_game";

void game_usage(FILE* to) {
    std::fprintf(to,
                 "game options:\n"
                 "  --autoplay CHOICES   play by itself; CHOICES is a string of 1s and 2s, one a\n"
                 "                       decision in order (1 the first option; 1 where it runs out)\n"
                 "  --resume             with --autoplay: press Resume instead of New game\n"
                 "  --rate yes|no        the answer to the rating question without a real dialog\n"
                 "  --tour               play the engine's sample tour instead of the game\n"
                 "  --voice-lang TAG     with --tour: the voices' language, en-US or ja\n");
}

// Returns false so that a caller can report and leave in one statement, return fail(...).
bool fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    game_usage(stderr);
    return false;
}

}  // namespace

bool valid_choices(const std::string& choices, std::string& why) {
    // 64 decisions pass and 65 do not; an empty string passes too and answers 1 throughout.
    if (choices.size() > 64) {
        why = "CHOICES is longer than 64 decisions";
        return false;
    }
    for (char c : choices)
        if (c != '1' && c != '2') {
            why = "CHOICES may hold only the digits 1 and 2, one a decision (e.g. 12112)";
            return false;
        }
    return true;
}

bool parse_game_options(int argc, char** argv, GameOptions& g, plat::RunOptions& run) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i] ? argv[i] : "";
        std::string value;
        const size_t eq = a.find('=');
        // Without an "=" eq is npos, so substr(0, npos) keeps the whole argument as the name.
        const std::string name = a.substr(0, eq);
        const bool has_inline = eq != std::string::npos;
        auto take_value = [&](std::string& out) {
            if (has_inline) {
                out = a.substr(eq + 1);
                return true;
            }
            if (i + 1 >= argc) return false;
            // ++i moves the loop's own index, so the value is not read again as a flag.
            out = argv[++i] ? argv[i] : "";
            return true;
        };
        if (name == "--autoplay") {
            if (!take_value(value)) return fail("--autoplay needs CHOICES (e.g. 12)");
            std::string why;
            if (!valid_choices(value, why)) return fail("--autoplay: " + why);
            g.autoplay = true;
            g.choices = value;
        } else if (name == "--resume") {
            if (has_inline) return fail("--resume takes no value");
            g.resume = true;
        } else if (name == "--rate") {
            if (!take_value(value) || (value != "yes" && value != "no"))
                return fail("--rate wants yes or no");
            g.rate_set = true;
            g.rate = value == "yes";
        } else if (name == "--tour") {
            if (has_inline) return fail("--tour takes no value");
            g.tour = true;
        } else if (name == "--voice-lang") {
            if (!take_value(value) || (value != "en-US" && value != "ja"))
                return fail("--voice-lang wants en-US or ja");
            g.voice_lang = value;
        } else if (name == "--help") {
            game_usage(stdout);
            // Passed on as well, so that the runtime's parser sees --help too.
            rest.push_back(argv[i]);
        } else {
            // Values of runtime flags land here too: --frames 100 is forwarded as two entries, in
            // order.
            rest.push_back(argv[i]);
        }
    }
    if (g.resume && !g.autoplay) return fail("--resume goes with --autoplay");
    if (g.resume && g.tour) return fail("--resume is the game's, not the tour's");
    // Only en-US or ja can be stored, so a non-empty voice_lang means the flag was given.
    if (!g.voice_lang.empty() && !g.tour) return fail("--voice-lang goes with --tour");
    return plat::parse_run_options(static_cast<int>(rest.size()), rest.data(), run, program);
}

}  // namespace game
