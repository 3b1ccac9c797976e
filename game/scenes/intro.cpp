// The intro: the two figures fade in and out by turns, the title line types out, the sky goes
// black and the exterior shot follows (room 3). The voice-over is played on the platform two
// seconds after the room starts, outside the engine: no pause, replay or clear of the engine
// touches it.
#include "game/scenes/intro.h"

#include "engine/motion/transition.h"
#include "engine/tavelo.h"
#include "game/frontend/front_end.h"
#include "game/frontend/game_assets.h"
#include "game/frontend/rooms.h"
#include "game/scenes/titles.h"
#include "platform/audio.h"
#include "platform/services.h"

namespace game {
namespace {

constexpr int white = 16777215;

}  // namespace

void IntroVoiceover::on_create() {
    title_music_stop();
    alarm[0] = plat::frame_rate() * 2;
    SceneObject::on_create();
    plat::ads_video_load();
}

void IntroVoiceover::on_alarm(int n) {
    if (n != 0) return;
    if (const int s = sound_named("snd_intro_voiceover"); s > 0) plat::audio_play(s, 0, false);
}

void IntroVoiceover::story() {
    const plat::Value fade = script(trans_fade);
    if (tavelo_event(0, 1)) {
        tavelo_scene_create("bg", spr(73), W() / 2, H() / 2, 0, 0, 0, fade, 0.5, 1);
        tavelo_audio_play_music("bg_music", snd(195), 1, 10);
        enter("Amarel", 21, W() - 1400, H(), -2, false, 3.25, 3);
    }
    if (tavelo_event(1, 1)) tavelo_char_destroy("Amarel", fade, 1, 1);
    if (tavelo_event(1, 1)) enter("Yongu", 91, W() - 800, H(), -2, true, 3.25, 2);
    if (tavelo_event(4, 1)) tavelo_char_destroy("Yongu", fade, 2, 1);
    if (tavelo_event(1, 1)) {  // 4: Amarel again, nearer, and the title under her
        enter("Amarel", 21, W() - 1200, H(), -2, false, 2, 2);
        tavelo_event_pause(2);
        tavelo_text_create("txt", "Amarel", line_text(), 0.4 * W(), H() - 500, -1, 0.8 * W(),
                           fnt(2), white, fade, 3);
    }
    if (tavelo_event(3, 1)) {
        tavelo_char_destroy("Amarel", fade, 2, 1);
        tavelo_text_destroy(id_all, fade, 3, 1);
    }
    if (tavelo_event()) fade_layer(73);
    if (tavelo_event(1, 1)) fade_out_titles(5);
    if (tavelo_event(1, 0)) tavelo_scene_destroy(id_all, -4, 0);
    if (tavelo_event()) next_room(room::exterior);
}

}  // namespace game
