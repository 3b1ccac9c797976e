// Scene 3: the food stall. Everyone stands by the left edge; Amarel and Tony keep to depth -3
// and nine tenths of their size throughout.
#include "game/scenes/scene3.h"

#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"

namespace game {
namespace {

constexpr int yellow = 65535, orange = 4235519;
constexpr double z_front = -3, scale_front = 0.9;

// A move along the front of the stall, at that depth and size.
void move_front(std::string_view who, double x, double seconds) {
    tavelo_char_modify_pos(std::string(who), x, plat::view(0).height, z_front, scale_front, 0,
                           seconds, 1);
}

// A walk along the front with a looping hop, the rest of the event held until it ends.
void walk_front(std::string_view who, double x, double seconds, double hop) {
    move_front(who, x, seconds);
    tavelo_char_anim_start(std::string(who), script(anim_bounce), hop, 1, 0);
    tavelo_event_pause(seconds);
    tavelo_char_anim_stop(std::string(who));
}

}  // namespace

SceneObject::Stance Scene3::stance(std::string_view who) const {
    return {feet_left.xorig, feet_left.yorig, feet_left.scaling, who == "Mallam" ? 3 : 3.25};
}

// Mallam's greeting types from the first frame; Amarel answers once she has reached the stall.
void Scene3::opening() {
    if (entered()) progress_write_resume(3);
    tavelo_scene_create("bg", spr(71), W() / 2, H() / 2, 0, 0, 0, script(trans_fade), 0.5, 1);
    enter("Amarel", 21, 2000, H(), z_front, true, 3.25, 0.5);
    enter("Mallam", 45, 80, H() - 250, -2, false, 3, 0.8);
    dialogue_layer("Mallam", line_text());
    breathe("Amarel", 3.35);
    breathe("Mallam", 3.53);
    walk_front("Amarel", 1500, 4, 0.5);
    voice();
}

void Scene3::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 2: Tony arrives
        enter("Tony", 44, -500, H(), z_front, false, 3.25, 0.5);
        walk_front("Tony", 650, 3, 1);
    }
    if (tavelo_event()) {
        say();
        label_colours(yellow, orange);
    }
    for (int i = 4; i <= 7; ++i)
        if (tavelo_event()) say();
    if (tavelo_event()) {  // 8: to the counter
        body("Amarel", 28, 2);
        move_front("Amarel", 1100, 2);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 10: Tony turns to the vendor; Amarel steps back
        say();
        body("Tony", 44, 1, true);
        body("Amarel", 21, 2);
        move_front("Amarel", 1500, 2);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Tony", 44, 2, true);
    }
    for (int i = 13; i <= 14; ++i)
        if (tavelo_event()) say();
    if (tavelo_event(2)) fade_layer(71);
    if (tavelo_event(1, 1)) fade_out(7);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(4));
}

}  // namespace game
