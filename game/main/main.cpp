// Verdora, episode 2: the game program. Its own flags (--autoplay, --resume, --rate) and the
// runtime's (--headless, --frames, ...); --help lists both.
#include <cstdio>
#include <cstdlib>

#include "game/main/autoplay.h"
#include "game/main/game_options.h"
#include "game/main/game_setup.h"
#include "game/sample/tour.h"
#include "game/sample/tour_room.h"
#include "platform/runtime.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
    plat::RunOptions run;
    run.title = "Verdora - Episode 2";
    // The story is laid out on a 1920x1080 view, which follows the window.
    run.window_width = 1920;
    run.window_height = 1080;
    game::GameOptions options;
    if (!game::parse_game_options(argc, argv, options, run)) return 2;
    if (options.rate_set) plat::service_settings().headless_question_answer = options.rate;
    // Without a window to play in, the game plays by itself rather than wait on its start
    // screen for a click that cannot come.
    const bool no_display = !run.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (no_display) run.headless = true;
    if (!options.autoplay && run.headless && run.frames < 0) {
        std::printf("tavelo_game: no window; the %s plays by itself (as --autoplay \"\")\n",
                    options.tour ? "tour" : "game");
        options.autoplay = true;
    }
    if (options.tour) {
        run.title = "Tavelo - the sample tour";
        game::tour_voice_lang() = options.voice_lang;
        game::tour_setup();
    } else {
        game::game_setup();
    }
    if (!options.autoplay) return plat::run(run);
    game::AutoplayConfig config;
    config.choices = options.choices;
    config.resume = options.resume;
    if (options.tour) {
        config.finished = game::tour_finished;
        config.goal = "the tour's last event";
    }
    return game::autoplay_run(run, config);
}
