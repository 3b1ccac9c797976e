// Scene 6: after school Zino catches up with Amarel on her way to fetch her sister; Lara drives
// up and offers her a lift. Room 9; accepting leads to the car ride (scene 7, room 10), staying
// to scene 9 (room 12).
#include "game/scenes/scene6.h"

#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/services.h"

namespace game {
namespace {

// Red sits in the lowest byte of these colours: orange 4235519 is 0x40A0FF, which gives red 255,
// green 160 and blue 64.
constexpr int magenta = 16711935, yellow = 65535, orange = 4235519, dark_green = 32768;
constexpr int background = 70;

}  // namespace

SceneObject::Stance Scene6::stance(std::string_view who) const {
    Stance s = feet_left;
    // body() would take this pause, but enter() uses its own face_pause argument, so the 3 passed
    // for Zino in opening() has to match it.
    if (who == "Zino") s.face_pause = 3;
    return s;
}

void Scene6::opening() {
    if (entered()) progress_write_resume(6);
    tavelo_scene_create("bg", spr(background), W() / 2, H() / 2, 0, 0, 0, script(trans_fade),
                        0.5, 1);
    enter("Amarel", 21, 800, H(), 0, false, 3.25, 0.3);
    enter("Zino", 55, -400, H(), -1, false, 3, 0.3);  // beyond the left edge
    // No speaker is given, so "txt" does not exist yet; event 1 creates it with first_line()
    // before the first say() replaces it.
    dialogue_layer();
    breathe("Amarel", 3.35);
    breathe("Zino", 3.5);
    label_colours(yellow, orange);
    tavelo_event_pause(1);
}

void Scene6::decide() {
    // Runs on each step of event 12; until the player has answered, pick is -1 and neither branch
    // matches.
    const plat::Value pick = decision("accept_lift", "reject_lift", true);
    if (pick == plat::Value("accept_lift")) {
        // Stored before the jump because the last event reads it to pick the room, long after the
        // one-time answer is gone.
        accept_lift_from_lara = 1;
        plat::analytics_event("Scene6 Accept Lift");
        tavelo_goto("accept_laras_lift");
    } else if (pick == plat::Value("reject_lift")) {
        accept_lift_from_lara = 0;
        plat::analytics_event("Scene6 Rejected Lara's Lift");
        tavelo_goto("reject_laras_lift");
    }
}

void Scene6::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) {  // 1: Zino catches up
        label_colours(dark_green, dark_green);
        first_line("Zino", line_text());
        voice();
        walk("Zino", 300, H(), -1, 3, 0.7);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        label_colours(magenta, magenta);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 6: Lara's car drives up
        enter("Lara", 48, -3000, H(), 0, false, 3.25, 0.5);
        // Moved directly and not with walk(), so the car glides in without a hop.
        tavelo_char_modify_pos("Lara", 550, H() - 170, 3, 1.1, 0, 3, 1);
    }
    for (int i = 7; i <= 11; ++i)
        if (tavelo_event()) say();
    if (tavelo_event("decision_accept_or_not")) decide();  // 12
    if (tavelo_event("accept_laras_lift")) say();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    // Accepting plays events 13 to 15 and jumps from 16 to 18; refusing lands on 17 and runs on
    // into 18.
    if (tavelo_event()) jump("end_scene6");  // 16
    // The empty block still carries the label decide() jumps to and keeps its place in the event
    // count.
    if (tavelo_event("reject_laras_lift")) {
    }
    if (tavelo_event("end_scene6")) {  // 18
        say();
        tavelo_vox_stop(id_all);
    }
    if (tavelo_event()) {
        fade_layer(background);
        if (entered()) plat::ads_video_show();
    }
    if (tavelo_event(1, 1)) fade_out(4);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(accept_lift_from_lara == 1 ? 7 : 9));
}

}  // namespace game
