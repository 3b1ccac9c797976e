// The exterior shot, the end screen, the stand-in of a room still to be built, and the
// registration of the front end's objects.
#include <algorithm>

#include "game/frontend/front_end.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace game {

void ExteriorSetup::on_create() {
    sprite = std::max(0, sprite_named("spr_exterior"));
    alarm[0] = plat::frame_rate() * 6;
    scale = 1.4;
    if (const int s = sound_named("snd_cock_crows"); s > 0) plat::audio_play(s, 0, false);
}

// The step comes before the first draw, so the picture is first drawn at 1.399.
void ExteriorSetup::on_step() {
    if (scale >= 1) {
        scale -= 0.001;
        image_xscale = scale;
        image_yscale = scale;
    }
}

void ExteriorSetup::on_alarm(int n) {
    if (n == 0) plat::room_goto_next();
}

void ExteriorSetup::on_room_end() {
    if (const int s = snd(196); s > 0) plat::audio_stop(s);
}

void EndScreen::on_create() { alarm[0] = 30; }

void EndScreen::on_alarm(int n) {
    if (n != 0) return;
    if (progress_read_rated() != 0) return;
    if (plat::question_ask(rating_question)) {
        plat::url_open(plat::service_settings().rating_page);
        progress_write_rated();
    }
}

namespace {

// Where a stand-in card leads: the next room of the route (the first choice's where the route
// splits).
int stand_in_next(int room) {
    switch (room) {
    case room::scene1 + 7: return room::scene10;  // scene 8
    case room::scene1 + 8: return room::scene10;  // scene 9
    case room::scene10: return room::end_room;
    default: return room + 1;
    }
}

}  // namespace

void RoomStandIn::on_create() {
    sprite = std::max(0, sprite_named("spr_stand_in"));
    x = plat::room_width() / 2.0;
    y = plat::room_height() / 2.0;
    alarm[0] = plat::frame_rate() * 2;
}

void RoomStandIn::on_draw() {
    draw_self();
    plat::draw_set_font(fnt(1));
    plat::draw_set_halign(plat::fa_center);
    plat::draw_set_colour(plat::c_white);
    plat::draw_text(x, y + 80, room_name(plat::room_current()));
    plat::draw_set_halign(plat::fa_left);
}

void RoomStandIn::on_alarm(int n) {
    if (n == 0) plat::room_goto(stand_in_next(plat::room_current()));
}

void front_end_register() {
    plat::object_register<StartScreenSetup>("obj_start_screen_setup");
    plat::object_register<MenuNewGame>("obj_menu_new_game");
    plat::object_register<MenuResumeGame>("obj_menu_resume_game");
    plat::object_register<MenuButton>("obj_verdora_ep1_menu_button");
    plat::object_register<JumpToEnd>("obj_jump_to_end");
    plat::object_register<NextEpisodeButton>("obj_get_next_episode_button");
    plat::object_register<MoreGamesButton>("obj_more_games_button");
    plat::object_register<ShareButton>("obj_share_button");
    plat::object_register<ExteriorSetup>("obj_amarel_room_exterior_setup");
    plat::object_register<EndScreen>("obj_verdora_end_screen");
    plat::object_register<ShareBackdrop>("obj_bg_for_sharing");
    plat::object_register<TitleBackdrop>("obj_title_backdrop");
    plat::object_register<EndBackdrop>("obj_end_backdrop");
    plat::object_register<RoomStandIn>("obj_room_stand_in");
}

}  // namespace game
