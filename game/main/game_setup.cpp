/*
 * Queues asset loading as a start-up hook and registers objects and rooms at once; a failed load
 * prints a notice and does not stop start-up.
 */
#include "game/main/game_setup.h"

#include <cstdio>

#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/rooms.h"
#include "game/scenes/scenes.h"
#include "platform/runtime.h"

namespace game {

void game_setup() {
    plat::add_startup_hook([] {
        if (!load_game_assets())
            std::fprintf(stderr, "tavelo_game: running without some of its assets\n");
    });
    tavelo_register_boot();
    scenes_register();
    game_rooms_add();
}

}  // namespace game
