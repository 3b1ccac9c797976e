/*
 * Turns player input into changes of shared flags and of the running engine object, which later
 * steps act on. The functions do nothing without an engine object or while the console is open,
 * and the pause flag set by one of them blocks the other three. A sound plays only when the input
 * is accepted.
 */
#include "engine/core/controls.h"

#include "engine/core/engine_object.h"
#include "engine/core/queries.h"
#include "platform/audio.h"

namespace {

bool is_sound(double sound) {
    // The lower bound makes the default of -1 mean silence.
    return sound >= 1 && plat::sound_exists(static_cast<int>(sound));
}

// The toggles' sound: played once when it exists and is not already playing.
void toggle_sound(double sound) {
    if (!is_sound(sound)) return;
    const int snd = static_cast<int>(sound);
    if (!plat::audio_is_playing(snd)) plat::audio_play(snd, 1, false);
}

bool options_open() { return tavelo_exists(id_all, tavelo_type_option) == 1; }

}  // namespace

void tavelo_continue(double sound) {
    EngineObject* e = sys_engine();
    if (!e) return;
    if (global.cmd_visible == 1) return;
    if (global.tavelo_pause == 1) return;
    // Showing hidden text and releasing a pause tag each use up the input, and come before the
    // refusals below, so both work even in a no-skip event.
    if (global.text_visible == 0) {
        global.text_visible = 1;
        return;
    }
    if (e->text_pause == 1) {
        e->text_pause = 0;
        return;
    }
    // In auto mode a negative event_pause marks an event that waits for the player.
    if (global.text_auto == 1 && e->event_pause > -1) return;
    if (e->event_noskip == 1) return;
    if (e->mouse_hover == 1) return;
    if (options_open() || e->option_pause > 0) return;
    if (e->button_hover != plat::Value(-1)) return;

    if (e->action_complete < e->action_count && e->event_current < e->event_count &&
        e->action_skip == 0) {
        if (is_sound(sound)) plat::audio_play(static_cast<int>(sound), 0.5, false);
        e->action_skip = 1;
    }
    e->text_continue = 1;
}

void tavelo_toggle_auto(double wait, double sound) {
    EngineObject* e = sys_engine();
    if (!e) return;
    if (global.cmd_visible == 1 || global.tavelo_pause == 1 || options_open() ||
        e->event_noskip == 1)
        return;
    if (global.text_auto == 0) {
        global.text_auto = 1;
        global.text_auto_pause = wait;
        // With no text on screen the timer starts full: a wait of 3 leaves 3 - 3 = 0 seconds.
        global.text_auto_current = sys_table_rows(e->ds_text) == 0 ? wait : 0;
    } else {
        global.text_auto = 0;
        global.text_auto_pause = 0;
        global.text_auto_current = 0;
    }
    toggle_sound(sound);
}

void tavelo_toggle_pause(double sound) {
    if (!sys_engine()) return;
    if (global.cmd_visible == 1) return;
    if (global.tavelo_pause == 0) {
        global.tavelo_pause = 1;
        toggle_sound(sound);
    } else if (global.log_visible != 1) {
        global.tavelo_pause = 0;
        toggle_sound(sound);
    }
}

void tavelo_toggle_visible(double sound) {
    if (!sys_engine()) return;
    if (global.cmd_visible == 1 || global.tavelo_pause == 1) return;
    global.text_visible = global.text_visible == 1 ? 0 : 1;
    toggle_sound(sound);
}
