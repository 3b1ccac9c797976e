#include "engine/interaction/backlog_frame.h"

#include <algorithm>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/geometry.h"
#include "engine/interaction/backlog_object.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace {

LogObject* backlog() { return dynamic_cast<LogObject*>(plat::self()); }

// The fades step by tenths and fifths, which do not add up to 1 exactly in binary: within this
// of an end the fade has reached it (10 frames in, 5 out at 60 frames per second).
constexpr double fade_slack = 1e-9;

bool fully_shown() { return global.log_visible == 1 && global.log_alpha >= 1; }

// The replay's clip queue, or -1 while none is held.
plat::Handle replay_queue() {
    if (!plat::grid_exists(global.ds_log_queue)) return -1;
    const plat::Value& q = plat::grid_get(global.ds_log_queue, replay_clips, 0);
    return q.is_number() && plat::queue_exists(q.as_int()) ? q.as_int() : -1;
}

// Stops a replayed clip and rewinds it, so that its next play (here or as a story's voice)
// starts from its beginning.
void stop_clip(int clip) {
    plat::audio_set_position(clip, 0);
    plat::audio_stop(clip);
}

void end_replay(plat::Handle queue) {
    plat::grid_set(global.ds_log_queue, replay_row, 0, -1);
    plat::queue_destroy(queue);
    plat::grid_set(global.ds_log_queue, replay_clips, 0, -1);
}

// The line caches of every entry: surfaces freed, width lists destroyed.
void free_line_caches() {
    if (!plat::grid_exists(global.ds_log)) return;
    for (int e = 0; e < plat::grid_height(global.ds_log); ++e) {
        const plat::Handle lines = plat::grid_get(global.ds_log, entry_lines, e).as_int();
        if (!plat::grid_exists(lines)) continue;
        for (int r = 0; r < plat::grid_height(lines); ++r) {
            const int surf = plat::grid_get(lines, line_surf, r).as_int();
            if (surf > 0 && plat::surface_exists(surf)) plat::surface_free(surf);
            plat::grid_set(lines, line_surf, r, -1);
            const plat::Value& widths = plat::grid_get(lines, line_widths, r);
            if (widths.is_number() && plat::list_exists(widths.as_int()))
                plat::list_destroy(widths.as_int());
            plat::grid_set(lines, line_widths, r, -1);
        }
    }
}

// The scroll and selection state both resets give: no drag, the newest item at the bottom.
void reset_view(LogObject& l) {
    l.log_touch[0] = l.log_touch[1];
    l.log_touch_momentum = 0;
    l.log_touch_active = 0;
    l.log_current = 0;
    l.log_count = 0;
    l.log_event = -1;
    l.log_y = 0;
    l.log_ycurrent = 0;
}

void close_reset(LogObject& l) {
    l.button_hover = -1;
    l.button_select = -1;
    reset_view(l);
    free_line_caches();
    l.mouse_hover = 0;
    sys_mouse_hover(0);
}

void fade_and_time(LogObject& l, double anim_speed) {
    if (global.log_visible == 0) {
        if (global.log_alpha <= 0) return;
        global.log_alpha -= 0.2 * l.room_factor;
        if (global.log_alpha <= fade_slack) {
            global.log_alpha = 0;
            close_reset(l);
        }
        return;
    }
    if (global.cmd_visible == 1) {
        // The console opened over the backlog: it hides, and fades out from the next frame.
        global.log_visible = 0;
        global.tavelo_pause = 0;
        return;
    }
    if (global.log_alpha < 1) {
        if (global.log_alpha <= 0) reset_view(l);
        global.log_alpha += 0.1 * l.room_factor;
        if (global.log_alpha >= 1 - fade_slack) global.log_alpha = 1;
    }
    const double frame_us = plat::frame_time_us();
    l.action_delta = frame_us / 1000000.0;
    l.room_image_rate = anim_speed * l.room_factor * (frame_us / l.room_delta);
    l.action_image_index += l.room_image_rate;
    if (l.action_image_index > 2000000000.0) l.action_image_index -= 2000000000.0;
}

// The replay keeps the clip's clock itself: the clip's stored start position grows by the frame
// time, so a clip stopped by anything else starts again where the replay had got to.
void replay_step(const LogObject& l) {
    if (!plat::grid_exists(global.ds_log)) return;
    const plat::Handle queue = replay_queue();
    if (queue < 0) return;
    if (plat::queue_empty(queue)) {
        end_replay(queue);
        return;
    }
    const int clip = plat::queue_head(queue).as_int();
    const double position = plat::audio_get_position(clip);
    if (position < plat::sound_get_length(clip) - 0.05) {
        if (!plat::audio_is_playing(clip)) plat::audio_play(clip, 1, false);
        plat::audio_set_position(clip, position + l.action_delta);
    } else {
        stop_clip(clip);
        plat::queue_dequeue(queue);
    }
    if (global.log_visible == 0) {
        // Hidden: the clip of this frame stops (the one just taken from the queue included).
        stop_clip(clip);
        end_replay(queue);
    }
}

}  // namespace

void sys_layer_log_set_target(double anim_speed) {
    LogObject* l = backlog();
    if (!l) return;
    const int dw = static_cast<int>(global.display_width);
    const int dh = static_cast<int>(global.display_height);
    if (dw >= 1 && dh >= 1 && (plat::overlay_width() != dw || plat::overlay_height() != dh))
        plat::overlay_set_size(dw, dh);
    l->gui_width = plat::overlay_width();
    l->gui_height = plat::overlay_height();
    l->mouse_hover = 0;
    fade_and_time(*l, anim_speed);
    if (!plat::grid_exists(global.ds_log) || !plat::grid_exists(global.ds_log_button) ||
        !plat::grid_exists(global.ds_log_queue)) {
        tavelo_log_clear(0);
        tavelo_log_init(global.log_max);
    }
    replay_step(*l);
}

void sys_layer_log_reset_target() {
    LogObject* l = backlog();
    if (!l || global.log_alpha <= 0) return;
    const double content = -l->log_yoffset;
    plat::draw_set_alpha(1);
    plat::draw_set_font(plat::font_find("fnt_default"));
    plat::draw_set_colour(colour_white);
    if (l->log_touch_active == 1) {
        l->log_touch_momentum = l->log_touch_yoffset;
        l->log_y += l->log_touch_momentum;
    }
    if (l->log_ycurrent != l->log_y)
        l->log_ycurrent += (l->log_y - l->log_ycurrent) * 0.25 * l->room_image_rate;
    // After the easing: the eased position follows an overshooting target for one frame.
    l->log_y = std::clamp(l->log_y, std::min(0.0, l->gui_height - content), 0.0);
    const double px = plat::pointer_overlay_x(0), py = plat::pointer_overlay_y(0);
    if (px != l->mouse_xprevious || py != l->mouse_yprevious) sys_mouse_hover(l->mouse_hover);
    l->mouse_xprevious = px;
    l->mouse_yprevious = py;
}

void tavelo_toggle_log(int sound) {
    if (global.cmd_visible == 1) return;
    if (global.log_visible == 0) {
        if (global.tavelo_pause != 0 || global.log_alpha > 0) return;
        global.log_visible = 1;
        global.tavelo_pause = 1;
    } else {
        if (global.log_alpha < 1) return;
        global.log_visible = 0;
        global.tavelo_pause = 0;
    }
    if (sound > 0 && plat::sound_exists(sound) && !plat::audio_is_playing(sound))
        plat::audio_play(sound, 1, false);
}

void tavelo_log_nav(double amount) {
    LogObject* l = backlog();
    if (!l || !fully_shown()) return;
    l->log_touch_active = 0;
    l->log_touch[0] = l->log_touch[1];
    // An empty backlog (log_count -1) leaves item 0 selected, which names no item.
    const double target = l->log_current - amount;
    l->log_current = static_cast<int>(std::max(0.0, std::min(target, double(l->log_count))));
}

void tavelo_log_nav_touch() {
    LogObject* l = backlog();
    if (!l || !fully_shown() || l->button_select != plat::Value(-1)) return;
    const double y = plat::pointer_overlay_y(0);
    if (plat::pointer_pressed(plat::pointer_left, 0)) {
        l->log_touch = {y, y};
        l->log_touch_friction = 0.5 * l->room_factor;
        l->log_touch_yoffset = 0;
    }
    if (plat::pointer_held(plat::pointer_left, 0)) l->log_touch[1] = y;
    if (plat::pointer_released(plat::pointer_left, 0))
        l->log_touch_friction = 0.125 * l->room_factor;
    if (l->log_touch[0] != l->log_touch[1]) {
        // At most the whole gap per frame: a low nominal frame rate would otherwise overshoot
        // the finger and swing.
        const double share = std::min(1.0, l->log_touch_friction);
        l->log_touch[0] += (l->log_touch[1] - l->log_touch[0]) * share;
        l->log_touch_yoffset = l->log_touch[0] - l->log_touch[1];
        l->log_touch_active = 1;
    }
}

void tavelo_log_play_audio() {
    LogObject* l = backlog();
    if (!l || !fully_shown() || l->log_event < 0) return;
    if (!plat::grid_exists(global.ds_log) || !plat::grid_exists(global.ds_log_queue)) return;
    if (l->log_event >= plat::grid_height(global.ds_log)) return;
    const std::string voices = plat::grid_get(global.ds_log, voice_list, l->log_event).text();
    if (voices.empty()) return;
    plat::Handle queue = replay_queue();
    if (queue < 0) {
        queue = plat::queue_create();
        plat::grid_set(global.ds_log_queue, replay_clips, 0, queue);
    }
    if (!plat::queue_empty(queue)) {
        stop_clip(plat::queue_head(queue).as_int());
        plat::queue_clear(queue);
    }
    // Names that are empty or name no sound (a list ends with "|") are left out.
    for (size_t start = 0; start < voices.size();) {
        size_t bar = voices.find('|', start);
        if (bar == std::string::npos) bar = voices.size();
        const int clip = plat::sound_find(std::string_view(voices).substr(start, bar - start));
        if (bar > start && clip > 0) plat::queue_enqueue(queue, clip);
        start = bar + 1;
    }
    plat::grid_set(global.ds_log_queue, replay_row, 0, l->log_event);
}
