// Scene 1: a morning at home. Amarel gets her younger sister Mimi ready for school, sends her to
// wait in the front room, then finds that her money will not cover both breakfast and school,
// and chooses. Room 4; buying food leads to scene 3 (room 6), keeping the money to scene 2
// (room 5).
#include "engine/core/console.h"
#include "engine/interaction/button_nav.h"
#include "engine/interaction/option_block.h"
#include "engine/motion/deform.h"
#include "engine/motion/keyframes/animations.h"
#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "engine/text/dialogue.h"
#include "engine/text/label.h"
#include "engine/text/prompt.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/scenes/scene1.h"

namespace game {
namespace {

// Packed with blue in the high byte and red in the low: 4235519 is 0x40A0FF, so red 255, green
// 160, blue 64.
constexpr int magenta = 16711935, yellow = 65535, orange = 4235519;

}  // namespace

void Scene1::opening() {
    const plat::Value fade = script(trans_fade);
    if (entered()) progress_write_resume(1);
    tavelo_scene_create("bg", spr(68), W() / 2, H() / 2, 0, 0, 0, fade, 0.5, 1);
    const Stance amarel = stance("Amarel"), mimi = stance("Mimi");
    tavelo_char_create_ext("Amarel", spr(21), -4, -4, amarel.xorig, amarel.yorig, W() - 1300, H(),
                           0, -1, -1, amarel.scaling, 1, amarel.face_pause, fade, 0.5, 1);
    tavelo_char_create_ext("Mimi", spr(39), -4, -4, mimi.xorig, mimi.yorig, 150, H(), -1, -1, -1,
                           mimi.scaling, 0, mimi.face_pause, fade, 0.8, 1);
    dialogue_layer("Amarel", line_text());
    breathe("Amarel", 3.35);
    // Holds the rest of the event for a second, so the voice starts after the figures and the line
    // are set up.
    tavelo_event_pause(1);
    voice();
}

// Event numbers follow the order of the tavelo_event calls: opening 0, decision 13, end_scene1 17.
// Adding or removing a call shifts the later numbers; the branches jump by label and so still
// land.
void Scene1::story() {
    if (tavelo_event(0, 0)) opening();
    if (tavelo_event()) {
        say();
        breathe("Mimi", 3.53);
        label_colours(yellow, orange);
    }
    if (tavelo_event()) {
        say();
        label_colours(magenta, magenta);
    }
    if (tavelo_event()) {
        say();
        // The bounce outlasts its own event: it runs on through event 4 until event 5 stops it.
        tavelo_char_anim_start("Mimi", script(anim_bounce), 0.55, 1, 0);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        tavelo_char_anim_stop("Mimi");
    }
    if (tavelo_event()) say();
    if (tavelo_event()) {
        say();
        body("Mimi", 40, 0.8);
    }
    if (tavelo_event()) say();
    if (tavelo_event()) say();
    if (tavelo_event()) walk("Mimi", 2000, H(), -1, 4, 0.7, false);  // 10: off to the front room
    if (tavelo_event()) body("Amarel", 26, 1);
    if (tavelo_event(3)) say();
    if (tavelo_event("decision_buy_food_or_keep_money")) {  // 13
        body("Amarel", 21, 1);
        const plat::Value pick = decision("buy_food", "keep_money");
        // A result matching neither name leaves the flag and the route alone. Buying food runs
        // events 14, 15, 17; keeping the money runs 16, 17.
        if (pick == plat::Value("buy_food")) {
            buy_food_for_mimi = 1;
            tavelo_goto("decision_buy_food_for_mimi");
        } else if (pick == plat::Value("keep_money")) {
            // Set even though the member starts at 0: it survives a replay rebuild, so a 1 from an
            // earlier pick would otherwise stay.
            buy_food_for_mimi = 0;
            tavelo_goto("keep_money_for_school");
        }
    }
    if (tavelo_event("decision_buy_food_for_mimi")) say();
    // Skips event 16; without the jump the buying route would run on into the line for keeping the
    // money.
    if (tavelo_event()) jump("end_scene1");
    if (tavelo_event("keep_money_for_school")) say();
    if (tavelo_event("end_scene1")) {  // 17
        say();
        body("Amarel", 21, 1, true);
        walk("Amarel", 2000, H(), 0, 4, 0.7, false);
    }
    if (tavelo_event()) {
        fade_layer(68);
        tavelo_audio_stop("bg_music", 15);
    }
    if (tavelo_event(1, 1)) fade_out(5);
    if (tavelo_event()) clear_stage();
    // Both routes have met by now, so only the flag tells them apart.
    if (tavelo_event()) next_room(buy_food_for_mimi == 0 ? 5 : 6);
}

}  // namespace game
