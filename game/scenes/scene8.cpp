// Scene 8: the walk home. Amarel walks her younger sister home from school; Zino catches up
// with them and meets Mimi, asks about the ride, and hears what Amarel thinks of the driver;
// the sisters walk off with Zino following. Room 11; leads to scene 10 (room 13).
#include "game/scenes/scene8.h"

#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/services.h"

namespace game {
namespace {

constexpr int magenta = 16711935;
constexpr int background = 70;

}  // namespace

// The sisters come in from the right and walk on while Amarel speaks; Zino waits beyond the
// right edge.
void Scene8::opening() {
    if (entered()) progress_write_resume(8);
    tavelo_scene_create("bg", spr(background), W() / 2, H() / 2, 0, 0, 0, script(trans_fade),
                        0.5, 1);
    enter("Amarel", 21, W(), H(), 0, true, 3.25, 0.5);
    enter("Mimi", 40, W() - 200, H(), -1, true, 3.25, 0.5);
    walk("Amarel", W() - 1200, H(), 0, 3, 0.8, false);
    walk("Mimi", W() - 1000, H(), -1, 3, 0.7, false);
    enter("Zino", 55, W() + 500, H(), -1, true, 3.25, 0.5, -1, -2);
    dialogue_layer("Amarel", line_text());
    breathe("Amarel", 3.35);
    breathe("Mimi", 2.8);
    breathe("Zino", 3.35);
    label_colours(magenta, magenta);
    tavelo_event_pause(1);
    voice();
    tavelo_event_pause(2);
    tavelo_char_anim_stop("Amarel");
    tavelo_char_anim_stop("Mimi");
}

// The sisters turn and walk off beyond the left edge; Zino follows three seconds later. The
// hops run on until the next event stops them.
void Scene8::walk_off() {
    body("Amarel", 21, 0.3, true);
    body("Mimi", 40, 0.3, true);
    walk("Amarel", W() - 2000, H(), -1, 3, 0.8, false);
    walk("Mimi", W() - 2300, H(), 0, 3, 0.7, false);
    tavelo_event_pause(3);
    walk("Zino", W() - 2000, H(), -1, 3, 0.8, false);
}

void Scene8::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 3: Zino catches up
        say();
        walk("Zino", W() - 500, H(), -1, 4, 0.8);
    }
    if (tavelo_event()) {  // 4: the sisters turn to him and make room
        say();
        body("Amarel", 23, 0.3, true);
        body("Mimi", 40, 0.3, true);
        tavelo_char_modify_pos("Amarel", W() - 1800, H(), -1, 1, 0, 1);
        tavelo_char_modify_pos("Mimi", W() - 1500, H(), 0, 1, 0, 1);
    }
    for (int i = 5; i <= 16; ++i)
        if (tavelo_event()) say();
    if (tavelo_event()) walk_off();  // 17
    if (tavelo_event(3)) {
        tavelo_vox_stop(id_all);
        for (const char* who : {"Amarel", "Mimi", "Zino"}) tavelo_char_anim_stop(who);
    }
    if (tavelo_event()) {
        fade_layer(background);
        if (entered()) plat::ads_video_show();
    }
    if (tavelo_event(1, 1)) fade_out(7);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(10));
}

}  // namespace game
