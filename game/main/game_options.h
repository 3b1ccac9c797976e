#pragma once
// The game program's own flags; the rest go to the runtime (plat::parse_run_options).
//
//   --autoplay CHOICES  play by itself: New game, a continue every few frames, each decision
//                       answered from CHOICES (1s and 2s, one a decision in order; 1 where the
//                       string runs out); prints "room NAME" for every room, writes frames and
//                       the mixed sound to out/, exits 0 at the end screen
//   --resume            with --autoplay: press Resume instead of New game
//   --rate yes|no       the answer of the rating question where no real dialog can be shown
//   --tour              plays the engine's sample tour in a room of its own instead of the
//                       game; with --autoplay CHOICES (one answer: 1 yes, 2 no) it exits 0 once
//                       the tour's last event has run
//   --voice-lang TAG    with --tour: the language of the voices, en-US (default) or ja
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace game {

struct GameOptions {
    bool autoplay = false;
    std::string choices;
    bool resume = false;
    bool rate_set = false;
    bool rate = false;
    bool tour = false;
    std::string voice_lang;
};

// Whether CHOICES is well formed (only '1' and '2', at most 64); `why` says what is wrong.
bool valid_choices(const std::string& choices, std::string& why);

// Takes the game's flags out of argv and the runtime's into `run`. False (with the usage on
// stderr) on a bad flag or value: the program then exits with status 2. --help prints both
// usages and exits 0.
bool parse_game_options(int argc, char** argv, GameOptions& game, plat::RunOptions& run);

}  // namespace game
