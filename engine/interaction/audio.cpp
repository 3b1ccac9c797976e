// Audio entries: the eight story actions on ds_audio. The engine core keeps the rows' clock
// (tracked position, loop wraps, following the engine pause) at the step's end, ramps them in
// the volume setters, and removes or keeps them in a replay; what is here starts, fades,
// modifies, cross-fades, pauses and removes them.
//
// A play action follows the row it set up (audio_play_event and audio_play_action name it), so
// two entries under one id each end their own action; when its row is gone (a stop, a jump
// that left it) the action completes. Modify, replace and stop find their targets again every
// step; a target that turns up after the action completed is still acted on, but the core
// counts each action's completion once.
#include "engine/interaction/audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/backlog_store.h"
#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/log_queue.h"
#include "engine/core/queries.h"
#include "engine/core/table_row.h"
#include "engine/core/utilities.h"
#include "engine/entity/entity_ops.h"
#include "engine/entity/speech.h"
#include "engine/interaction/fade_out.h"
#include "engine/motion/ease.h"
#include "platform/audio.h"

namespace {

constexpr double region_min = 0.05;  // shortest loop region, and the margin a seek keeps

// ---- Arguments ----

// The sound asset an argument names (a number or an asset name), or -1.
int sound_of(const plat::Value& v) {
    if (v.is_text()) return plat::sound_find(v.text());
    if (!v.is_number() || !std::isfinite(v.num())) return -1;
    const int snd = v.as_int();
    return (snd >= 1 && snd < plat::first_sound_instance && plat::sound_exists(snd)) ? snd : -1;
}

// A volume or pitch the actions accept: a finite number, not negative.
bool usable(const plat::Value& v) {
    return v.is_number() && std::isfinite(v.num()) && v.num() >= 0;
}
// A duration or fade: a finite positive number, else 0 (none).
double seconds_of(const plat::Value& v) {
    return (v.is_number() && std::isfinite(v.num()) && v.num() > 0) ? v.num() : 0;
}
double ease_of(std::span<const plat::Value> args, size_t at) {
    if (at >= args.size() || !args[at].is_number() || !std::isfinite(args[at].num())) return 1;
    return args[at].num();
}

struct Region {
    bool given = false;
    double start = 0, end = 0;
    bool intro = true;
};
Region region_of(std::span<const plat::Value> args, size_t at) {
    Region g;
    if (args.size() < at + 3) return g;
    g.given = true;
    g.start = args[at].num();
    g.end = args[at + 1].num();
    g.intro = args[at + 2].truthy();
    return g;
}

// ---- Rows and clips ----

TableRow row_of(EngineObject& e, int row) { return TableRow{e.ds_audio, row}; }
int clip(const TableRow& r, int col) { return r.get(col).as_int(); }
int kind_of(const TableRow& r) { return r.get(audio_kind).as_int(); }
double class_volume_of(const TableRow& r) { return sys_audio_class_volume(kind_of(r)); }

void stop_clip(const TableRow& r, int col) {
    const int h = clip(r, col);
    if (h >= plat::first_sound_instance) plat::audio_stop(h);
}
void apply_gain(const TableRow& r, double gain) { plat::audio_set_gain(clip(r, audio_handle), gain, 0); }

bool action_done(const EngineObject& e) { return e.action_done.count(e.action_id) > 0; }

// The first row holding the id, or -1.
int first_row(const plat::Value& id) {
    const plat::Value r = tavelo_get_index(id, tavelo_type_audio);
    return r.is_number() ? r.as_int() : -1;
}

bool is_own(const EngineObject& e, const TableRow& r) {
    return r.get(audio_play_event).as_int() == e.event_current &&
           r.get(audio_play_action).as_int() == e.action_id;
}

// The row the calling play action set up in this event, or -1.
int own_row(const EngineObject& e) {
    const plat::Handle t = e.ds_audio;
    const int n = sys_table_rows(t);
    for (int r = 0; r < n; ++r)
        if (is_own(e, TableRow{t, r})) return r;
    return -1;
}

void remove_row(EngineObject& e, int row) {
    const TableRow r = row_of(e, row);
    stop_clip(r, audio_handle);
    stop_clip(r, audio_old_handle);
    e.ds_audio = sys_grid_delete(e.ds_audio, row);
}

// Clamps a loop region into a clip of the given length: the start to 0 .. length - 0.05, the
// end to 0.05 .. length, and the start below the end so that the region never closes up.
void set_region(const TableRow& r, const Region& g) {
    const double length = r.num(audio_length);
    double end = std::isfinite(g.end) ? g.end : length;
    end = std::max(region_min, std::min(end, length));
    double start = std::isfinite(g.start) ? g.start : 0;
    start = std::max(0.0, std::min({start, length - region_min, end - region_min}));
    r.set(audio_loop_start, start);
    r.set(audio_loop_end, end);
    if (!g.intro) {
        r.set(audio_position, start);
        plat::audio_set_position(clip(r, audio_handle), start);
    }
}

// Common row set-up of the play actions, then the fade set-up.
void set_up(EngineObject& e, int row, const plat::Value& id, int snd, int kind, double volume,
            double fade) {
    const TableRow r = row_of(e, row);
    const int h = plat::audio_play(snd, 1, kind % 2 == 1);
    const double length = plat::sound_get_length(snd);
    r.set(audio_id, id);
    r.set(audio_handle, h);
    r.set(audio_kind, kind);
    r.set(audio_event, e.event_current);
    r.set(audio_length, length);
    r.set(audio_loop_start, 0);
    r.set(audio_loop_end, length);
    r.set(audio_position, 0);
    r.set(audio_pitch, 1);
    r.set(audio_old_handle, -1);
    r.set(audio_play_event, e.event_current);
    r.set(audio_play_action, e.action_id);
    if (fade > 0) {
        plat::audio_set_gain(h, 0.01, 0);
        r.set(audio_volume, 0);
        r.set(audio_fade_timer, 0);
    } else {
        plat::audio_set_gain(h, volume * sys_audio_class_volume(kind), 0);
        r.set(audio_volume, volume);
        r.set(audio_fade_timer, -1);
    }
}

// A looping entry whose own play runs again in a jump: the clip starts again where the entry's
// clock stands, at its pitch and full volume, paused when the entry is paused.
void resume_at_position(const TableRow& r, int snd, double volume) {
    stop_clip(r, audio_handle);
    const int h = plat::audio_play(snd, 1, true);
    plat::audio_set_position(h, r.num(audio_position));
    plat::audio_set_pitch(h, r.num(audio_pitch));
    plat::audio_set_gain(h, volume * class_volume_of(r), 0);
    if (kind_of(r) >= audio_kind_paused) plat::audio_pause(h);
    r.set(audio_handle, h);
    r.set(audio_volume, volume);
    r.set(audio_fade_timer, -1);
}

// A looping play's start on an id: resumes the entry (and answers true when the action is
// complete) or sets up the existing or a new row.
bool start_looping(EngineObject& e, const plat::Value& id, int snd, int kind, double volume,
                   double fade) {
    int row = first_row(id);
    if (row >= 0) {
        const TableRow r = row_of(e, row);
        if (e.event_skip > r.get(audio_event).as_int() && is_own(e, r)) {
            resume_at_position(r, snd, volume);
            sys_action_term();
            return true;
        }
        stop_clip(r, audio_handle);
    } else {
        row = sys_grid_append(e.ds_audio);
    }
    set_up(e, row, id, snd, kind, volume, fade);
    return false;
}

// The fade-in of a play, one step: the eased rise of audio_volume to the volume. Answers true in
// the step it reaches the end.
bool fade_in_step(const TableRow& r, double volume, double fade, double ease) {
    const TweenStep s = tween_step(r, audio_fade_timer, fade, ease);
    if (s.state == tween_done) return false;
    if (s.state == tween_ended) {
        r.set(audio_volume, volume);
        apply_gain(r, volume * class_volume_of(r));
        return true;
    }
    r.set(audio_volume, volume * s.t);
    apply_gain(r, volume * s.t * class_volume_of(r));
    return false;
}

// Per step of a looping sound or music: completes when its fade-in is over.
void looping_step(EngineObject& e, int kind, double volume, double fade, double ease) {
    const int row = own_row(e);
    if (row < 0) {
        sys_action_term();  // stopped before its fade-in was over
        return;
    }
    const TableRow r = row_of(e, row);
    if (kind_of(r) != kind) return;
    if (fade_in_step(r, volume, fade, ease)) sys_action_term();
}

// Per step of a one-shot sound or a voice: completes when the tracked position reaches the
// end (at once under action skip), removing the row.
void clip_step(EngineObject& e, int kind, double volume, double fade, double ease,
               const plat::Value* speaker) {
    const int row = own_row(e);
    if (row < 0) {
        sys_action_term();  // stopped or left behind by a jump
        return;
    }
    const TableRow r = row_of(e, row);
    if (kind_of(r) != kind) return;
    if (sys_action_skip() > 0) r.set(audio_position, r.num(audio_loop_end));
    if (r.num(audio_position) >= r.num(audio_loop_end)) {
        remove_row(e, row);
        // The speaker stops talking unless another of its entries still plays.
        if (speaker && !tavelo_exists(*speaker, tavelo_type_audio)) sys_anim_speech(*speaker, 0);
        sys_action_term();
        return;
    }
    if (plat::audio_is_paused(clip(r, audio_handle))) return;
    fade_in_step(r, volume, fade, ease);
}

// The call shared by every action: numbers the action and answers its phase; an action with
// no engine object or outside its event answers action_idle.
int begin(EngineObject*& e) {
    e = sys_engine();
    if (!e) return action_idle;
    return sys_action_init();
}

// Targets of modify, pause, resume and stop: every row from the last, or the first with the id.
std::vector<int> targets(EngineObject& e, const plat::Value& id) {
    return entity_walk(e.ds_audio, id, tavelo_type_audio);
}

}  // namespace

double sys_audio_class_volume(int kind) {
    switch (((kind % 4) + 4) % 4) {
    case audio_kind_voice: return global.tavelo_vol_voice;
    case audio_kind_music: return global.tavelo_vol_music;
    default: return global.tavelo_vol_sound;
    }
}

void tavelo_audio_play_sound_v(std::span<const plat::Value> args) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle || action_done(*e)) return;
    const size_t n = args.size();
    const int snd = n >= 4 && n <= 6 ? sound_of(args[1]) : -1;
    if (snd < 0 || !usable(args[2])) {
        sys_action_term();
        return;
    }
    const plat::Value& id = args[0];
    const double volume = args[2].num(), fade = seconds_of(args[3]), ease = ease_of(args, 4);
    const bool loop = n >= 6 && args[5].truthy();
    if (a == action_start) {
        if (loop) {
            if (start_looping(*e, id, snd, audio_kind_loop, volume, fade)) return;
        } else if (sys_event_skip()) {
            sys_action_term();  // a one-shot passed by a jump is not heard
            return;
        } else {
            set_up(*e, sys_grid_append(e->ds_audio), id, snd, audio_kind_sound, volume, fade);
        }
    }
    if (loop)
        looping_step(*e, audio_kind_loop, volume, fade, ease);
    else
        clip_step(*e, audio_kind_sound, volume, fade, ease, nullptr);
}

void tavelo_audio_play_music_v(std::span<const plat::Value> args) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle || action_done(*e)) return;
    const size_t n = args.size();
    const bool form = n == 4 || n == 5 || n == 7 || n == 8;
    const int snd = form ? sound_of(args[1]) : -1;
    if (snd < 0 || !usable(args[2])) {
        sys_action_term();
        return;
    }
    const double volume = args[2].num(), fade = seconds_of(args[3]);
    const double ease = (n == 5 || n == 8) ? ease_of(args, 4) : 1;
    if (a == action_start) {
        if (start_looping(*e, args[0], snd, audio_kind_music, volume, fade)) return;
        const Region g = region_of(args, n - 3);
        if (n >= 7 && g.given) set_region(row_of(*e, own_row(*e)), g);
    }
    looping_step(*e, audio_kind_music, volume, fade, ease);
}

void tavelo_audio_play_voice_v(std::span<const plat::Value> args) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle || action_done(*e)) return;
    const size_t n = args.size();
    const int snd = n >= 4 && n <= 6 ? sound_of(args[1]) : -1;
    if (snd < 0 || !usable(args[2])) {
        sys_action_term();
        return;
    }
    const plat::Value& speaker = args[0];
    const double volume = args[2].num(), fade = seconds_of(args[3]);
    const double ease = (n >= 5 && args[4].is_number()) ? ease_of(args, 4) : 1;
    const plat::Value* tag = n == 6 ? &args[5] : (n == 5 && args[4].is_text()) ? &args[4] : nullptr;
    if (a == action_start) {
        if (sys_event_skip() || (tag && *tag != global.tavelo_lang_audio)) {
            sys_action_term();
            return;
        }
        set_up(*e, sys_grid_append(e->ds_audio), speaker, snd, audio_kind_voice, volume, fade);
        sys_anim_speech(speaker, 1);
        sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, snd, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    clip_step(*e, audio_kind_voice, volume, fade, ease, &speaker);
}

void tavelo_audio_modify_v(std::span<const plat::Value> args) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle) return;
    const size_t n = args.size();
    const bool form = n == 4 || n == 5 || n == 7 || n == 8;
    if (!form || !usable(args[1]) || args[1].num() <= 0 || !usable(args[2])) {
        sys_action_term();
        return;
    }
    const plat::Value& id = args[0];
    const double pitch = args[1].num(), volume = args[2].num(), duration = seconds_of(args[3]);
    const double ease = (n == 5 || n == 8) ? ease_of(args, 4) : 1;
    if (a == action_start) {
        const std::vector<int> rows = targets(*e, id);
        if (rows.empty()) {
            sys_action_term();
            return;
        }
        const Region g = region_of(args, n - 3);
        for (int row : rows) {
            const TableRow r = row_of(*e, row);
            r.set(audio_start_volume, r.num(audio_volume));
            r.set(audio_start_pitch, r.num(audio_pitch));
            r.set(audio_modify_timer, tween_timer_start(duration));
            if (duration <= 0) {
                apply_gain(r, volume * class_volume_of(r));
                plat::audio_set_pitch(clip(r, audio_handle), pitch);
            }
            if (n >= 7 && g.given && kind_of(r) % 2 == 1) set_region(r, g);
        }
    }
    if (global.tavelo_pause == 1) return;
    const std::vector<int> rows = targets(*e, id);
    if (rows.empty()) {
        sys_action_term();  // every target went meanwhile
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const TableRow r = row_of(*e, rows[i]);
        const TweenStep s = tween_step(r, audio_modify_timer, duration, ease);
        if (s.state == tween_done) continue;
        const bool end = s.state == tween_ended;
        const double v0 = r.num(audio_start_volume), p0 = r.num(audio_start_pitch);
        const double v = end ? volume : v0 + (volume - v0) * s.t;
        const double p = end ? pitch : p0 + (pitch - p0) * s.t;
        r.set(audio_volume, v);
        r.set(audio_pitch, p);
        apply_gain(r, v * class_volume_of(r));
        plat::audio_set_pitch(clip(r, audio_handle), p);
        if (end && i + 1 == rows.size()) sys_action_term();
    }
}

void tavelo_audio_replace_v(std::span<const plat::Value> args) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle) return;
    const size_t n = args.size();
    const int snd = n >= 2 && n <= 4 ? sound_of(args[1]) : -1;
    const plat::Value& id = args.empty() ? plat::Value() : args[0];
    // id_all names no entry here.
    const int found = (snd < 0 || entity_is_all(id)) ? -1 : first_row(id);
    const double duration = n >= 3 ? seconds_of(args[2]) : 0, ease = ease_of(args, 3);
    if (a == action_start) {
        if (found < 0) {
            sys_action_term();
            return;
        }
        const TableRow r = row_of(*e, found);
        stop_clip(r, audio_old_handle);  // the clip an unfinished earlier replace faded out
        r.set(audio_old_handle, r.get(audio_handle));
        r.set(audio_cross_volume, 0);
        const int h = plat::audio_play(snd, 1, kind_of(r) % 2 == 1);
        const double length = plat::sound_get_length(snd);
        r.set(audio_handle, h);
        r.set(audio_event, e->event_current);
        r.set(audio_length, length);
        const double end = std::min(r.num(audio_loop_end), length);
        r.set(audio_loop_end, end);
        // The region stays open in the shorter clip.
        r.set(audio_loop_start, std::max(0.0, std::min(r.num(audio_loop_start), end - region_min)));
        plat::audio_set_position(h, std::max(0.0, std::min(r.num(audio_position), length - region_min)));
        plat::audio_set_pitch(h, r.num(audio_pitch));
        if (kind_of(r) >= audio_kind_paused) plat::audio_pause(h);
        r.set(audio_cross_timer, tween_timer_start(duration));
        if (duration > 0) {
            plat::audio_set_gain(h, 0.01, 0);
        } else {
            // Without a cross-fade the switch is made here, also while the engine is paused.
            apply_gain(r, r.num(audio_volume) * class_volume_of(r));
            stop_clip(r, audio_old_handle);
            r.set(audio_old_handle, -1);
        }
    }
    if (global.tavelo_pause == 1) return;
    const int row = entity_is_all(id) ? -1 : first_row(id);
    if (row < 0) {
        sys_action_term();
        return;
    }
    const TableRow r = row_of(*e, row);
    const TweenStep s = tween_step(r, audio_cross_timer, duration, ease);
    if (s.state == tween_done) return;
    const double volume = r.num(audio_volume), cls = class_volume_of(r);
    const int old = clip(r, audio_old_handle);
    if (s.state == tween_ended) {
        apply_gain(r, volume * cls);
        plat::audio_set_gain(old, 1, 0);
        plat::audio_set_pitch(old, 1);
        stop_clip(r, audio_old_handle);
        r.set(audio_old_handle, -1);
        sys_action_term();
        return;
    }
    const double cross = volume * s.t;
    r.set(audio_cross_volume, cross);
    apply_gain(r, cross * cls);
    plat::audio_set_gain(old, (volume - cross) * cls, 0);
}

namespace {

// Pause (true) or resume one target: its clip, and the old clip of a running cross-fade.
void set_paused(const TableRow& r, bool pause) {
    const int kind = kind_of(r);
    if (pause == (kind >= audio_kind_paused)) return;
    for (int col : {audio_handle, audio_old_handle}) {
        const int h = clip(r, col);
        if (h < plat::first_sound_instance) continue;
        if (pause)
            plat::audio_pause(h);
        else
            plat::audio_resume(h);
    }
    r.set(audio_kind, pause ? kind + audio_kind_paused : kind - audio_kind_paused);
}

void pause_or_resume(const plat::Value& id, bool pause) {
    EngineObject* e = nullptr;
    if (begin(e) != action_start) return;
    for (int row : targets(*e, id)) {
        const int kind = kind_of(row_of(*e, row));
        if (kind >= 0 && kind <= 7) set_paused(row_of(*e, row), pause);
    }
    sys_action_term();
}

}  // namespace

void tavelo_audio_pause(const plat::Value& id) { pause_or_resume(id, true); }
void tavelo_audio_resume(const plat::Value& id) { pause_or_resume(id, false); }

void tavelo_audio_stop_v(std::span<const plat::Value> args) {
    EngineObject* e = nullptr;
    const int a = begin(e);
    if (a == action_idle) return;
    const size_t n = args.size();
    if (n < 1 || n > 3) {
        sys_action_term();
        return;
    }
    const plat::Value& id = args[0];
    const double duration = n >= 2 ? seconds_of(args[1]) : 0, ease = ease_of(args, 2);
    fade_out_step(
        a, {audio_volume, audio_start_volume, audio_fade_timer}, duration, ease,
        [&] { return targets(*e, id); }, [&](int row) { return row_of(*e, row); },
        [](const TableRow& r, double v) { apply_gain(r, v * class_volume_of(r)); },
        [&](int row) {
            remove_row(*e, row);
            if (!entity_is_all(id)) sys_anim_speech(id, 0);
        });
}
