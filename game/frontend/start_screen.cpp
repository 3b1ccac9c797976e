// The start screen: its set-up, the title music, New game and Resume.
#include <algorithm>

#include "game/frontend/front_end.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace game {

void title_music_start() {
    // Never a second instance on a return to the start screen.
    if (title_music_playing()) return;
    plat::audio_play(snd(196), 0, true);
}

void title_music_stop() {
    const int music = snd(196);
    if (music > 0) plat::audio_stop(music);
}

// A missing sound counts as not playing, without asking the audio system.
bool title_music_playing() {
    const int music = snd(196);
    return music > 0 && plat::audio_is_playing(music);
}

void play_select() {
    const int s = sound_named("snd_select");
    if (s > 0) plat::audio_play(s, 0, false);
}

// Android starts both analytics and ads, iOS analytics only, other systems neither. The progress
// file is read again at each creation, so Resume sees the value last saved.
void StartScreenSetup::on_create() {
    title_music_start();
    const plat::ServiceSettings& s = plat::service_settings();
    if (plat::os_type() == plat::Os::android) {
        plat::analytics_start(s.analytics_key_android);
        plat::ads_start(s.ads_publisher_id, 0);
    } else if (plat::os_type() == plat::Os::ios) {
        plat::analytics_start(s.analytics_key_ios);
    }
    progress_load();
    // Ten seconds in frames, 600 at 60 frames per second. The alarm is not set again, so one stay
    // on this screen shows at most one interstitial.
    alarm[0] = plat::frame_rate() * 10;
}

void StartScreenSetup::on_alarm(int n) {
    if (n == 0) plat::ads_interstitial_show();
}

void StartScreenSetup::on_input() {
    // Reacts to the press, not the release: the Backspace release that leads back from the end
    // screen cannot also quit the game.
    if (plat::key_pressed(plat::key::backspace)) plat::game_end();
}

void FrontButton::on_create() {
    if (const std::string name = sprite_asset(); !name.empty()) sprite = std::max(0, sprite_named(name));
    image_index = 0;
}

// Only the place of the release counts; the press may have begun elsewhere.
bool FrontButton::released_on() const {
    return plat::pointer_released(plat::pointer_left) && pointer_over();
}

void MenuNewGame::on_input() {
    if (!released_on()) return;
    image_index = 1;
    play_select();
    alarm[0] = 20;
}

void MenuNewGame::on_alarm(int n) {
    if (n != 0) return;
    // The progress value stays: only a scene's opening event writes it.
    title_music_stop();
    plat::room_goto_next();
}

void MenuResumeGame::on_input() {
    if (!released_on()) return;
    image_index = 1;
    play_select();
    alarm[0] = 20;
}

void MenuResumeGame::on_alarm(int n) {
    if (n != 0) return;
    // A value of 0 leads to the opening quote, just as New game does, and 7 leads to room 10. The
    // target is checked before the music is stopped, so a value without a room leaves the title
    // music playing.
    const int target = resume_target_room(progress().resume_game);
    if (target < 0) return;  // a stored value without a room: stay, pressed
    title_music_stop();
    plat::room_goto(target);
}

}  // namespace game
