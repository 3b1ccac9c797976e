// Scene 5: the school break. Lara and Yetu tease Amarel about Zino, a senior who has been asking
// after her, and leave as he comes over; at the counter he offers to pay for her food, she
// accepts or refuses, the school bell rings and they part. Room 8; both choices lead to scene 6
// (room 9).
#include "game/scenes/scene5.h"

#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"

namespace game {
namespace {

constexpr int magenta = 16711935, yellow = 65535, blue = 16711680, purple = 8388736;

}  // namespace

SceneObject::Stance Scene5::stance(std::string_view who) const {
    if (who == "Amarel") return feet_left;
    return {feet_left.xorig, feet_left.yorig, feet_left.scaling, 3};
}

void Scene5::opening() {
    if (entered()) progress_write_resume(5);
    tavelo_scene_create("bg", spr(77), W() / 2, H() / 2, 0, 0, 0, script(trans_fade), 0.5, 1);
    enter("Amarel", 21, W() - 2000, H(), -1, false, 3.25, 0.5);
    enter("Lara", 46, W() - 600, H(), -2, true, 3, 0.8);
    enter("Yetu", 52, W() - 250, H(), -2, true, 3, 0.8);
    tavelo_audio_play_music("bg_music", snd(195), 0.2, 10);
    breathe("Amarel", 3.35);
    breathe("Lara", 3.5);
    breathe("Yetu", 3.25);
    walk("Amarel", W() - 1700, H(), -1, 2, 0.7);
}

// The dialogue layer comes with the first line.
void Scene5::first_line() {
    dialogue_layer("Lara", line_text(), false);
    voice();
    label_colours(yellow, yellow);
}

void Scene5::friends_laugh() {
    body("Lara", 47, 0.3);
    body("Yetu", 51, 0.3);
}

void Scene5::friends_settle() {
    body("Lara", 46, 0.3);
    body("Yetu", 52, 0.3);
}

// Off to the left, hopping; they are gone when Zino appears.
void Scene5::friends_leave() {
    walk("Lara", W() - 2700, H(), -2, 5, 0.7, false);
    walk("Yetu", W() - 2500, H(), -2, 5, 0.7, false);
}

void Scene5::zino_arrives() {
    const plat::Value fade = script(trans_fade);
    enter("Zino", 55, W() - 2400, H(), -2, false, 3, 0.8);
    tavelo_char_destroy("Yetu", fade, 0);
    tavelo_char_destroy("Lara", fade, 0);
    walk("Amarel", W() - 1200, H(), -1, 2, 0.7);
}

void Scene5::school_bell() { tavelo_audio_play_sound("school_bell", snd(109), 1, 0, 0, 0); }

void Scene5::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) first_line();
    if (tavelo_event()) {
        say();
        label_colours(blue, purple);
    }
    if (tavelo_event()) {
        say();
        label_colours(magenta, magenta);
    }
    if (tavelo_event()) {  // 4
        say();
        body("Lara", 47, 0.3);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Yetu", 51, 0.3);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 8
        say();
        friends_settle();
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 13: both laugh, in one line with two clips
        say();
        friends_laugh();
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 16
        say();
        friends_settle();
    }
    if (tavelo_event()) say();  // 17: Yetu's goodbye, in Lara's voice
    if (tavelo_event()) friends_leave();
    if (tavelo_event()) zino_arrives();
    if (tavelo_event()) walk("Zino", 250, H(), -2, 3, 0.7);  // 20
    if (tavelo_event()) {  // 21: she turns to him
        say();
        tavelo_char_modify_pos("Amarel", W() - 800, H(), -1, 1, 0, 0.4);
        body("Amarel", 21, 0.4, true);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 24: and back to the counter
        say();
        body("Amarel", 21, 2, true);
        tavelo_char_modify_pos("Amarel", W() - 900, H(), -1, 1, 0, 2);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 26
        say();
        walk("Zino", 750, H(), -2, 2, 0.7);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event("decision_let_zino_pay_or_not")) {  // 29
        const plat::Value pick = decision("accept_offer", "reject_offer", true);
        if (pick == plat::Value("accept_offer")) tavelo_goto("decision_accept_zinos_offer");
        else if (pick == plat::Value("reject_offer")) tavelo_goto("decision_reject_zinos_offer");
    }
    if (tavelo_event("decision_accept_zinos_offer")) {}  // 30
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) school_bell();  // 33
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event(4)) jump("end_scene5");  // 38
    if (tavelo_event("decision_reject_zinos_offer")) say();  // 39
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {}  // 42
    if (tavelo_event()) school_bell();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event("end_scene5")) {  // 47: she walks off, then his line follows her
        walk("Amarel", W() + 600, H(), -1, 3, 0.7);
        say();
        body("Zino", 56, 0.4);
    }
    if (tavelo_event()) tavelo_vox_stop(id_all);
    if (tavelo_event()) fade_layer(77);
    if (tavelo_event(1, 1)) fade_out(7);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(6));
}

}  // namespace game
