/*
 * Feeds keys, wheel, pointer and the two on-screen buttons into the engine's backlog calls and
 * draws the result. The entries and the selected position live in the engine, not in this class,
 * and on_create must set the backlog up first. A negative step goes to older lines and a positive
 * one to newer.
 */
#include "game/sample/log_object.h"

#include "engine/interaction/backlog_frame.h"
#include "engine/interaction/backlog_list.h"
#include "engine/interaction/button_nav.h"
#include "engine/interaction/log_buttons.h"
#include "game/frontend/game_assets.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/window.h"

namespace game {
namespace {

constexpr int white = 16777215;

}  // namespace

void LogBacklogObject::on_create() {
    tavelo_log_init(entry_limit);
    // The sprites' own origins set them above ("up") and below ("down") the overlay's middle.
    const double x = plat::overlay_width(), y = plat::overlay_height() * 0.5;
    const int font = plat::font_find("fnt_open");
    tavelo_log_button_create("up", "", spr(5), spr(6), spr(7), x, y, -1, font > 0 ? font : -1,
                             white);
    tavelo_log_button_create("down", "", spr(8), spr(9), spr(10), x, y, 1, font > 0 ? font : -1,
                             white);
}

void LogBacklogObject::on_input() {
    using namespace plat;
    if (wheel_down()) tavelo_log_nav(1);
    if (wheel_up()) tavelo_log_nav(-1);
    if (pointer_pressed(pointer_right)) tavelo_log_play_audio();
    // One condition for both keys, so pressing them in the same frame toggles once instead of
    // opening and closing.
    if (key_pressed('L') || key_pressed(key::backspace)) tavelo_toggle_log(snd(0));
    if (key_pressed(key::down)) tavelo_log_nav(1);
    if (key_pressed(key::up)) tavelo_log_nav(-1);
    // Steps are relative: with 50 entries this asks for 50 lines back, enough to reach the first
    // from anywhere.
    if (key_pressed(key::home)) tavelo_log_nav(-tavelo_log_count());
    if (key_pressed(key::end)) tavelo_log_nav(tavelo_log_count());
    if (key_pressed(key::space)) tavelo_log_play_audio();
}

void LogBacklogObject::on_step() {
    tavelo_log_nav_touch();
    // The two log buttons scroll by a line, as their arrows say.
    const plat::Value pressed = tavelo_get_log_button();
    if (pressed == plat::Value("up")) tavelo_log_nav(-1);
    else if (pressed == plat::Value("down")) tavelo_log_nav(1);
}

void LogBacklogObject::on_draw_overlay() {
    tavelo_log_draw(spr(1), spr(4), spr(2), spr(3), 64, plat::overlay_width() * 0.75, -2, -2, 1);
}

}  // namespace game
