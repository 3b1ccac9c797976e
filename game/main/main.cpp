// Verdora, episode 2: the game program. Its own flags (--autoplay, --resume, --rate) and the
// runtime's (--headless, --frames, ...); --help lists both.
#include "game/main/autoplay.h"
#include "game/main/game_options.h"
#include "game/main/game_setup.h"
#include "platform/runtime.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
    plat::RunOptions run;
    run.title = "Verdora - Episode 2";
    game::GameOptions options;
    if (!game::parse_game_options(argc, argv, options, run)) return 2;
    if (options.rate_set) plat::service_settings().headless_question_answer = options.rate;
    game::game_setup();
    if (!options.autoplay) return plat::run(run);
    game::AutoplayConfig config;
    config.choices = options.choices;
    config.resume = options.resume;
    return game::autoplay_run(run, config);
}
