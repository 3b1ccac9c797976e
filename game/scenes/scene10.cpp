// Scene 10: evening at the sisters' home. Mimi says goodnight and goes in; Zino keeps Amarel
// talking and asks her to be his girlfriend; a black car comes for him, and he offers her
// money. Taking it or refusing it changes only a few lines: on both routes Zino leaves in the
// car and Amarel is left with her doubts. Room 13; on to the end room (14).
#include "engine/core/constants.h"
#include "engine/interaction/vox.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/scenes/scene10.h"
#include "platform/services.h"

namespace game {
namespace {

constexpr int magenta = 16711935;
// The black car's sound: it speaks no line, so its clip is played under its id directly.
constexpr int car_sound = 199;

void car_sound_plays() { tavelo_audio_play_voice("Black_Car", snd(car_sound), 1, 0, 0, "en-US"); }

}  // namespace

// She turns to face the other way (her own body, mirrored over 0.6 s).
void Scene10::turn_amarel() { body("Amarel", 21, 0.6, true); }

void Scene10::opening() {
    if (entered()) progress_write_resume(10);
    tavelo_scene_create("bg", spr(72), W() / 2, H() / 2, 0, 0, 0, script(trans_fade), 0.5, 1);
    enter("Amarel", 21, W(), H(), 0, true, 3.25, 0.5);
    enter("Mimi", 40, W() - 200, H(), -1, true, 3.25, 0.5);
    enter("Zino", 55, W() + 500, H(), 1, true, 3.25, 0.5);
    walk("Amarel", W() - 1000, H(), 0, 5, 0.8, false);
    walk("Mimi", W() - 800, H(), -1, 5, 0.7, false);
    walk("Zino", W() - 400, H(), 1, 5, 0.7, false);
    dialogue_layer("Amarel", line_text());
    breathe("Amarel", 3.35);
    breathe("Mimi", 3);
    breathe("Zino", 3.5);
    label_colours(magenta, magenta);
    tavelo_event_pause(4);
    for (const char* who : {"Amarel", "Mimi", "Zino"}) tavelo_char_anim_stop(who);
}

// Event 19: the car drives up beside them, and its sound comes after a hold.
void Scene10::car_arrives() {
    enter("Black_Car", 59, W() + 1000, H() - 100, 2, true, 0, 0.5);
    tavelo_char_modify_pos("Black_Car", W(), H() - 100, 2, 1, 0, 3, 1);
    tavelo_event_pause(4);
    car_sound_plays();
}

// Events 20 to 23: the offer and the choice.
void Scene10::money_offer() {
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Zino", 57, 1);
    }
    if (tavelo_event()) say();  // her thoughts
    if (tavelo_event("decision_accept_or_reject_money")) {
        const plat::Value pick = decision("accept_money", "reject_money");
        if (pick == plat::Value("accept_money")) tavelo_goto("accept_the_money");
        else if (pick == plat::Value("reject_money")) tavelo_goto("reject_the_money");
    }
}

// Events 30 to 33, where both routes meet: the car calls, Zino goes, the car drives off.
void Scene10::parting() {
    if (tavelo_event("end_scene10")) {
        car_sound_plays();
        body("Amarel", 21, 1);
        body("Zino", 55, 1);
        tavelo_event_pause(2);
        say();
    }
    if (tavelo_event()) {
        tavelo_char_destroy("Zino", script(trans_fade), 2);
        tavelo_event_pause(2);
        tavelo_char_modify_pos("Black_Car", W() - 2500, H() - 100, 2, 1, 0, 3, 1);
    }
    if (tavelo_event()) say();  // her thoughts
    if (tavelo_event(1)) tavelo_vox_stop(id_all);
}

void Scene10::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) {
        say();
        body("Mimi", 40, 0.5, true);
        tavelo_char_modify_pos("Mimi", W() - 1200, H(), -1, 1, 0, 0.5);
    }
    if (tavelo_event()) {  // 2: Mimi goes in
        say();
        body("Mimi", 40, 0.5, true);
        walk("Mimi", W() - 2000, H(), -1, 3, 0.7, false);
        turn_amarel();
        tavelo_char_modify_pos("Amarel", W() - 1300, H(), 0, 1, 0, 0.5);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 4
        say();
        tavelo_event_pause(5);
        turn_amarel();
        walk("Amarel", W() - 1400, H(), 0, 3, 0.8);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        turn_amarel();
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) {  // 9
        turn_amarel();
        walk("Amarel", W() - 1400, H(), 0, 3, 0.8);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        turn_amarel();
    }
    for (int i = 0; i < 7; ++i)  // 12 to 18: the talk
        if (tavelo_event()) say();
    if (tavelo_event()) car_arrives();  // 19
    money_offer();                      // 20 to 23
    if (tavelo_event("accept_the_money")) say();  // 24
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Zino", 55, 1);
        body("Amarel", 25, 1);
    }
    if (tavelo_event()) jump("end_scene10");
    if (tavelo_event("reject_the_money")) say();  // 28
    if (tavelo_event()) {
        say();
        body("Zino", 58, 1);
    }
    parting();  // 30 to 33
    if (tavelo_event()) {
        fade_layer(70);
        if (entered()) plat::ads_video_show();
    }
    if (tavelo_event(1, 1)) fade_out(7);
    if (tavelo_event()) clear_stage();
    if (tavelo_event()) next_room(14);
}

}  // namespace game
