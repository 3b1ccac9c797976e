// The buttons of the end screen (and the jump to it) and the share sequence.
#include <algorithm>

#include "game/frontend/front_end.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/rooms.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace game {
namespace {

int half_second() { return plat::frame_rate() / 2; }

}  // namespace

// A Backspace release starts the same countdown as a tap but leaves the idle picture. Another
// release before the alarm fires sets alarm[0] afresh, so the room change moves back by up to half
// a second.
void MenuButton::on_input() {
    if (released_on()) {
        image_index = 1;
        alarm[0] = half_second();
        play_select();
    }
    if (plat::key_released(plat::key::backspace)) {
        play_select();
        alarm[0] = half_second();
    }
}

void MenuButton::on_alarm(int n) {
    if (n == 0) plat::room_goto(room::start_screen);
}

void JumpToEnd::on_create() {}  // its own sprite, frame never changed

void JumpToEnd::on_input() {
    if (released_on() || plat::key_released(plat::key::backspace)) {
        alarm[0] = half_second();
        play_select();
    }
}

void JumpToEnd::on_alarm(int n) {
    if (n == 0) plat::room_goto(room::end_room);
}

void PageButton::on_input() {
    if (!released_on()) return;
    play_select();
    image_index = 1;
    alarm[0] = 20;
}

// The room stays open after the page is opened, so the picture goes back to idle here and the
// button can be used again. page() is virtual: each derived button supplies its own address.
void PageButton::on_alarm(int n) {
    if (n != 0) return;
    image_index = 0;
    plat::url_open(page());
}

std::string NextEpisodeButton::page() const { return plat::service_settings().next_episode_page; }
std::string MoreGamesButton::page() const { return plat::service_settings().more_games_page; }

void ShareButton::on_input() {
    if (!released_on()) return;
    play_select();
    image_index = 1;
    alarm[0] = 5;
}

// A chain of three alarms, each setting the next: the backdrop appears 5 frames after the release,
// the picture is saved 2 frames later, and the share call follows after 3 more, 10 in all.
void ShareButton::on_alarm(int n) {
    if (n == 0) {
        plat::instance_create<ShareBackdrop>(plat::room_width() / 2.0, plat::room_height() / 2.0);
        // The backdrop has to be drawn before the application surface is saved, or the screenshot
        // would lack it.
        alarm[1] = 2;
    } else if (n == 1) {
        // The last frame drawn, with the backdrop in it.
        plat::surface_save_png(plat::application_surface(), plat::resolve_path(screenshot_file));
        alarm[2] = 3;
    } else if (n == 2) {
        image_index = 0;
        // Removes every backdrop in the room, so an extra one made by a second tap during the
        // countdown goes too.
        for (ShareBackdrop* b : plat::instances_of_type<ShareBackdrop>()) plat::instance_destroy(b);
        const bool android = plat::os_type() == plat::Os::android;
        plat::share_open(screenshot_file, share_text,
                         android ? plat::service_settings().share_link : std::string());
    }
}

void ShareBackdrop::on_create() {
    // sprite_named answers -1 for a missing picture; the clamp turns that into 0, so the sprite
    // number is never negative.
    sprite = std::max(0, sprite_named("spr_share_backdrop"));
    depth = -1000;  // in front of the end screen
}

void Backdrop::on_create() {
    sprite = std::max(0, sprite_named(sprite_asset()));
    depth = 1000;  // behind the buttons
}

}  // namespace game
