/*
 * Stores the reading settings in `global` and, where something already shown or playing depends on
 * them, pushes the change on to the running engine object. Languages, line height, speed and the
 * vox volume are only stored. Alignment also restyles rows already in the text and label tables,
 * the other three volumes ramp the gain of rows in the audio table, and the default cursor is
 * applied at once. Without an engine object the global values are still stored and the push is
 * skipped.
 */
#include "engine/core/settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/log_queue.h"
#include "engine/core/queries.h"
#include "engine/core/backlog_store.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/runtime.h"

namespace {

// 0 text, 1 audio, -1 neither.
int language_of(double type) {
    // Type 6 folds to 0 and type 7 to 1. A fraction between them, such as 6.5, stays 0.5 and
    // selects neither language, as does a negative type.
    double t = type > 1 ? std::clamp(type - 6, 0.0, 1.0) : type;
    if (t == 0) return 0;
    if (t == 1) return 1;
    return -1;
}

void restyle(plat::Handle table, int row, int halign, bool is_text) {
    auto cell = [&](int col) -> const plat::Value& { return plat::grid_get(table, col, row); };
    // An unchanged alignment leaves early; otherwise the redraw count would be set and a text
    // would put another entry in the log queue for nothing.
    if (cell(text_halign) == plat::Value(halign)) return;
    plat::grid_set(table, text_halign, row, halign);
    plat::grid_set(table, text_redraw_count, row, cell(text_char_index));
    if (!is_text || sys_event_skip()) return;
    sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, value_none, cell(ent_name),
                      cell(text_font), cell(ent_col1), cell(ent_col2), cell(ent_col3),
                      cell(ent_col4), cell(text_shadow), cell(text_outline), halign);
}

// Sets the gain of the audio rows whose kind is listed to their own volume times the new factor: a
// row at 0.5 under a factor of 0.4 goes to 0.2. The row's stored volume is not touched, so the
// next call starts from it again and not from an already reduced value.
void ramp(std::initializer_list<int> kinds, double volume, double seconds) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const plat::Handle t = e->ds_audio;
    const int n = sys_table_rows(t);
    for (int r = 0; r < n; ++r) {
        const int kind = plat::grid_get(t, audio_kind, r).as_int();
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
        const double own = plat::grid_get(t, audio_volume, r).num();
        // A negative duration counts as 0, and 1.5 seconds are passed on as 1500.
        plat::audio_set_gain(plat::grid_get(t, audio_handle, r).as_int(), own * volume,
                             std::max(0.0, seconds) * 1000.0);
    }
}

// Values below 1, and NaN, fail the first test and do not reach the cast.
bool is_sprite(double v) { return v >= 1 && plat::sprite_exists(static_cast<int>(v)); }

}  // namespace

plat::Value tavelo_get_lang(double type) {
    switch (language_of(type)) {
    case 0: return global.tavelo_lang_text;
    case 1: return global.tavelo_lang_audio;
    default: return {};
    }
}

void tavelo_set_lang(const plat::Value& tag) {
    global.tavelo_lang_text = tag;
    global.tavelo_lang_audio = tag;
}

void tavelo_set_lang(const plat::Value& tag, double type) {
    switch (language_of(type)) {
    case 0: global.tavelo_lang_text = tag; break;
    case 1: global.tavelo_lang_audio = tag; break;
    default: tavelo_set_lang(tag); break;
    }
}

void tavelo_set_halign(const plat::Value& id, double type, double halign) {
    EngineObject* e = sys_engine();
    const bool labels = type >= tavelo_type_label;
    const int align = static_cast<int>(halign);
    // The default is stored before the engine object is tested, so it holds even when none is
    // running. A single id leaves the default alone.
    if (id == plat::Value(id_all)) {
        (labels ? global.tavelo_halign_label : global.tavelo_halign_text) = align;
        if (!e) return;
        const plat::Handle t = labels ? e->ds_label : e->ds_text;
        const int n = sys_table_rows(t);
        for (int r = 0; r < n; ++r) restyle(t, r, align, !labels);
        return;
    }
    if (!e) return;
    const plat::Value row = tavelo_get_index(id, labels ? tavelo_type_label : tavelo_type_text);
    if (row.is_undefined()) return;
    restyle(labels ? e->ds_label : e->ds_text, row.as_int(), align, !labels);
}

void tavelo_set_lineheight(double factor) { global.text_lineheight = factor; }

void tavelo_set_speed(double speed) { global.text_speed = speed; }

void tavelo_set_vol_music(double volume, double seconds) {
    global.tavelo_vol_music = volume;
    // A paused row carries its kind plus audio_kind_paused, so both forms are listed; with only
    // the first, a paused track would keep its old gain.
    ramp({audio_kind_music, audio_kind_music + audio_kind_paused}, volume, seconds);
}

void tavelo_set_vol_sound(double volume, double seconds) {
    global.tavelo_vol_sound = volume;
    ramp({audio_kind_sound, audio_kind_loop, audio_kind_sound + audio_kind_paused,
          audio_kind_loop + audio_kind_paused},
         volume, seconds);
}

void tavelo_set_vol_voice(double volume, double seconds) {
    global.tavelo_vol_voice = volume;
    ramp({audio_kind_voice, audio_kind_voice + audio_kind_paused}, volume, seconds);
}

void tavelo_set_vol_vox(double volume) { global.tavelo_vol_vox = volume; }

void tavelo_set_cursor(double cursor_default, double cursor_hover) {
    if (is_sprite(cursor_default))
        global.cursor_default = static_cast<int>(cursor_default);
    else
        global.cursor_default = cursor_default >= -1 ? static_cast<int>(cursor_default)
                                                     : cursor_arrow;
    sys_cursor_apply(global.cursor_default);
    // The hover cursor is only stored here, while the default one above is also applied.
    global.cursor_pointer = (is_sprite(cursor_hover) || cursor_hover >= -1)
                                ? static_cast<int>(cursor_hover)
                                : cursor_hand;
}

int tavelo_get_renderlevel() { return global.tavelo_renderlevel; }

void tavelo_set_renderlevel(double level) {
    // The clamp lets NaN through and rounding it to an integer has no defined result, so it is
    // refused first. A level of 5 is stored as 2.
    if (std::isnan(level)) return;
    global.tavelo_renderlevel = static_cast<int>(std::lround(std::clamp(level, 0.0, 2.0)));
}

void tavelo_set_scale(double view) {
    if (std::isnan(view)) return;
    // The lower bound keeps a huge negative number within int. Rounding comes before the sign
    // test, so -0.4 selects view 0 and -0.6 turns the view off.
    const int v = static_cast<int>(std::lround(std::clamp(view, -1e6, 7.0)));
    global.display_scale_view = v;
    if (v < 0) return;
    const plat::View& port = plat::view(v);
    double w = port.width, h = port.height;
    if (w <= 0 || h <= 0) {
        // A view without a size shows the whole room.
        w = plat::room_width();
        h = plat::room_height();
    }
    // Current, initial and previous size are set together, so the relative modes give a factor of
    // 1 until the display size changes.
    global.display_width = global.display_width_init = global.display_width_previous = w;
    global.display_height = global.display_height_init = global.display_height_previous = h;
}
