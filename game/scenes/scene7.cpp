// Scene 7: the car ride. Amarel sits in the back of the car of Lara's uncle, who keeps pressing
// her to drink while she keeps refusing; a near-crash, his shouting at the other driver, her
// asking to be let out; they arrive at her sister's school and part. Room 10; leads to the walk
// home (scene 8, room 11).
#include "game/scenes/scene7.h"

#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"

namespace game {
namespace {

constexpr int magenta = 16711935, green = 65280, dark_green = 32768;
constexpr int background = 78;
constexpr const char* riders[] = {"Amarel", "Lara", "Uncle"};

}  // namespace

SceneObject::Stance Scene7::stance(std::string_view who) const {
    Stance s = feet_left;
    if (who != "Amarel") s.face_pause = 3;
    return s;
}

void Scene7::opening() {
    if (entered()) progress_write_resume(7);
    tavelo_scene_create("bg", spr(background), W() / 2, H() / 2, 0, 0, 0, script(trans_fade),
                        0.5, 1);
    enter("Uncle", 62, 1100, H(), -2, false, 3, 0.8);
    enter("Lara", 49, 250, H(), -2, false, 3, 0.8);
    enter("Amarel", 30, 673, H() - 80, 0, false, 3.25, 0.5);
    dialogue_layer();
    breathe("Uncle", 3);
    breathe("Lara", 3.5);
    breathe("Amarel", 3.8);
    label_colours(magenta, magenta);
    tavelo_event_pause(1);
}

void Scene7::lean(bool forward) {
    body("Amarel", forward ? 31 : 30, 1);
    tavelo_char_modify_pos("Amarel", forward ? 666 : 673, H() - (forward ? 77 : 80), 0, 1, 0, 1);
}

// The car swerves: the picture and the three riders shake while the crash sound plays; the
// shakes settle after 0.6 s and the sound holds the event to its end.
void Scene7::near_crash() {
    const plat::Value shake = script(anim_shake);
    tavelo_scene_anim_start("bg", shake, 0.2, 1, 0);
    for (const char* who : riders) tavelo_char_anim_start(who, shake, 0.2, 1, 0);
    tavelo_audio_play_sound("sfx", snd(148), 0.8, 0);
    tavelo_event_pause(0.6);
    tavelo_scene_anim_stop("bg");
    for (const char* who : riders) tavelo_char_anim_stop(who);
}

void Scene7::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) first_line("Uncle", line_text());  // 1: without a voice
    if (tavelo_event()) {
        body("Uncle", 61, 2);
        body("Lara", 50, 2);
    }
    if (tavelo_event()) {
        say();
        label_colours(green, dark_green);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        body("Uncle", 62, 2);
        body("Lara", 49, 2);
    }
    for (int i = 6; i <= 9; ++i)
        if (tavelo_event()) say();
    if (tavelo_event()) {  // 10: both laugh at her, under a name that is nobody's
        voice();
        body("Uncle", 61, 1);
        body("Lara", 50, 1);
    }
    if (tavelo_event(3)) {
        say();
        body("Lara", 49, 2);
    }
    for (int i = 12; i <= 15; ++i)
        if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Uncle", 62, 2);
    }
    if (tavelo_event()) {
        say();
        lean(true);
    }
    if (tavelo_event()) {
        say();
        lean(false);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 20
        lean(true);
        tavelo_event_pause(2);
        say();
        body("Uncle", 61, 2);
    }
    if (tavelo_event()) near_crash();  // 21
    if (tavelo_event()) {
        say();
        body("Uncle", 63, 0);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Uncle", 61, 0);
    }
    for (int i = 25; i <= 28; ++i)
        if (tavelo_event()) say();
    if (tavelo_event("end_scene7")) tavelo_vox_stop(id_all);  // 29: no jump comes here
    if (tavelo_event()) fade_layer(background);
    if (tavelo_event(1, 1)) fade_out(7);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(scene_room(8));
}

}  // namespace game
