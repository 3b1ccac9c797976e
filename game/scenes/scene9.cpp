// Scene 9: the lift refused. On the street after school Amarel turns down Lara's offer of a
// ride; Lara drives off, and Zino and Amarel talk over her choice. Room 12; on to scene 10
// (room 13).
#include "engine/core/constants.h"
#include "engine/interaction/vox.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/scenes/scene9.h"

namespace game {
namespace {

constexpr int magenta = 16711935;

}  // namespace

void Scene9::opening() {
    if (entered()) progress_write_resume(9);
    tavelo_scene_create("bg", spr(70), W() / 2, H() / 2, 0, 0, 0, script(trans_fade), 0.5, 1);
    // Where scene 6 left them: the three stand at once.
    enter("Amarel", 21, 800, H(), 0, false, 3.25, 0);
    enter("Zino", 55, 300, H(), -1, false, 3.25, 0);
    enter("Lara", 48, 550, H() - 170, 3, false, 3, 0);
    dialogue_layer("Amarel", line_text());
    breathe("Amarel", 3.35);
    breathe("Zino", 3.5);
    label_colours(magenta, magenta);
    tavelo_event_pause(1);
    voice();
}

void Scene9::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) say();  // Lara
    if (tavelo_event()) {
        say();  // Amarel, with the clip she says on the walk home in scene 8
        tavelo_char_modify_pos("Lara", 2000, H() - 170, 3, 1, 0, 2, 1);
    }
    if (tavelo_event()) {
        say();
        label_colours(magenta, magenta);
    }
    if (tavelo_event()) say();
    if (tavelo_event(1)) tavelo_vox_stop(id_all);
    if (tavelo_event()) fade_layer(70);
    if (tavelo_event(1, 1)) fade_out(4);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(13);
}

}  // namespace game
