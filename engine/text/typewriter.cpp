#include "engine/text/typewriter.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/queries.h"
#include "engine/core/table_row.h"
#include "engine/entity/speech.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"
#include "engine/text/style.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"
#include "platform/utf8.h"

namespace {

// The beeps chosen for one text in one frame.
struct Beeps {
    int sound = -1, old_sound = -1;
    double pitch = 1, gain = 0, old_gain = 0;
};

plat::Handle list_in(const plat::Value& v) { return v.is_number() ? v.as_int() : -1; }

Beeps choose_beeps(EngineObject* e, const plat::Value& speaker) {
    Beeps b;
    const plat::Handle vox = e->ds_vox;
    if (!plat::grid_exists(vox) || plat::grid_width(vox) <= vox_cross_weight) return b;
    for (int r = 0; r < plat::grid_height(vox); ++r) {
        if (!(plat::grid_get(vox, vox_id, r) == speaker)) continue;
        if (plat::grid_get(vox, vox_muted, r).num() != 0) continue;
        plat::Handle sounds = list_in(plat::grid_get(vox, vox_sounds, r));
        if (!plat::list_exists(sounds)) {
            sounds = plat::list_create();
            plat::grid_set(vox, vox_sounds, r, sounds);
        }
        b.pitch = global.vox_random.real(plat::grid_get(vox, vox_pitch_min, r).num(),
                                         plat::grid_get(vox, vox_pitch_max, r).num());
        const double volume = plat::grid_get(vox, vox_volume, r).num();
        const double weight = plat::grid_get(vox, vox_cross_weight, r).num();
        if (plat::list_size(sounds) > 0) {
            plat::list_shuffle(sounds, global.vox_random);
            b.sound = plat::list_get(sounds, 0).as_int();
            b.gain = volume * weight * global.tavelo_vol_vox;
        }
        const plat::Handle old = list_in(plat::grid_get(vox, vox_old_sounds, r));
        if (plat::list_exists(old) && plat::list_size(old) > 0) {
            plat::list_shuffle(old, global.vox_random);
            b.old_sound = plat::list_get(old, 0).as_int();
            b.old_gain = volume * (1 - weight) * global.tavelo_vol_vox;
        }
        break;
    }
    return b;
}

void play_beep(int sound, double pitch, double gain) {
    if (!plat::sound_exists(sound)) return;
    const int h = plat::audio_play(sound, 0, false);
    plat::audio_set_pitch(h, pitch);
    plat::audio_set_gain(h, gain, 0);
}

// Rows being typed now: an event tag performed inside a typing step must not type the same
// row again.
std::set<std::pair<plat::Handle, int>>& rows_typing() {
    static std::set<std::pair<plat::Handle, int>> rows;
    return rows;
}

struct Style {
    int font = -1;
    int col[4] = {colour_white, colour_white, colour_white, colour_white};
    int shadow = value_none, outline = value_none;
};

Style current_style(const TableRow& r, bool is_text) {
    Style s;
    s.font = static_cast<int>(r.num(text_font));
    for (int k = 0; k < 4; ++k) s.col[k] = static_cast<int>(r.num(ent_col1 + k));
    s.shadow = static_cast<int>(r.num(text_shadow));
    s.outline = static_cast<int>(r.num(text_outline));
    if (!is_text) return s;
    const int mf = static_cast<int>(r.num(markup_font));
    if (mf >= 1 && plat::font_exists(mf)) s.font = mf;
    if (r.num(markup_col1) != -1)
        for (int k = 0; k < 4; ++k) s.col[k] = static_cast<int>(r.num(markup_col1 + k));
    if (r.num(markup_shadow) != value_none) s.shadow = static_cast<int>(r.num(markup_shadow));
    if (r.num(markup_outline) != value_none) s.outline = static_cast<int>(r.num(markup_outline));
    return s;
}

void draw_glyph(double x, double y, const std::string& ch, const Style& s, int base_font) {
    if (s.shadow >= 0) {
        const double d = plat::font_get_size(base_font) * 0.125;
        plat::draw_set_colour(s.shadow);
        plat::draw_text(x + d, y + d, ch);
        plat::draw_set_colour(colour_white);
    }
    if (s.outline >= 0) {
        plat::draw_set_colour(s.outline);
        plat::draw_text(x - 1, y - 1, ch);
        plat::draw_text(x + 1, y - 1, ch);
        plat::draw_text(x - 1, y + 1, ch);
        plat::draw_text(x + 1, y + 1, ch);
        plat::draw_set_colour(colour_white);
    }
    plat::draw_text_colour(x, y, ch, s.col[0], s.col[1], s.col[2], s.col[3], 1);
}

// The open last segment of the link table, or -1.
int open_link(plat::Handle links) {
    if (!plat::grid_exists(links) || plat::grid_height(links) == 0) return -1;
    const int last = plat::grid_height(links) - 1;
    return plat::grid_get(links, link_closed, last).num() == 0 ? last : -1;
}

void add_link(const TableRow& r, double x, double y, double height, double kind,
              double number) {
    plat::Handle links = list_in(r.get(text_links));
    if (!plat::grid_exists(links)) {
        links = plat::grid_create(width_text_links, 0);
        r.set(text_links, links);
    }
    const int n = plat::grid_height(links);
    plat::grid_resize(links, width_text_links, n + 1);
    plat::grid_set(links, link_x, n, x);
    plat::grid_set(links, link_y, n, y);
    plat::grid_set(links, link_width, n, 0);
    plat::grid_set(links, link_height, n, height);
    plat::grid_set(links, link_closed, n, 0);
    plat::grid_set(links, link_event_kind, n, kind);
    plat::grid_set(links, link_event_number, n, number);
}

void close_link(const TableRow& r, double pen_x) {
    const plat::Handle links = list_in(r.get(text_links));
    const int seg = open_link(links);
    if (seg < 0) return;
    plat::grid_set(links, link_width, seg, pen_x - plat::grid_get(links, link_x, seg).num());
    plat::grid_set(links, link_closed, seg, 1);
}

double pending_redraw(plat::Handle grid, int row) {
    return table_row_valid(grid, row, text_line_widths)
               ? plat::grid_get(grid, text_redraw_count, row).num()
               : 0;
}

// One typing call on one row: what the steps below share.
struct Typing {
    EngineObject* e = nullptr;
    plat::Handle grid = -1;
    int row = 0;
    TableRow r{-1, 0};
    bool is_text = false;
    plat::Value speaker;
    bool paused = false;  // the engine pause: only a pending redraw runs
    double speed = 0, redraw = 0, count = 0, index = 0, frame = 0;
    double F = 0, step = 0;  // frames per character, characters of this call
    Beeps beeps;
    bool beeping = false;
    double pen_x = 0, pen_y = 0;
};

// The speed of the row (a text's markup speed scales the typewriter's), 0 for a label.
double typing_speed(const TableRow& r, bool is_text) {
    if (!is_text) return 0;
    const double factor = r.num(markup_speed);
    return factor >= 0 ? global.text_speed * factor : global.text_speed;
}

// A text's markup pause: a timed one holds the typing until its time has passed, a pause of -1
// until the continue input lifts text_pause. The talking face is off while it holds.
void typing_pause(Typing& t) {
    const double pause = t.r.num(markup_pause);
    const double timer = t.r.num(markup_pause_timer);
    bool release = false;
    if (pause > 0) {
        if (timer < pause) {
            t.r.set(markup_pause_timer, timer + t.e->action_delta);
            t.frame = 0;
            sys_anim_speech(t.speaker, 0);
            t.beeping = false;
        } else {
            t.frame = t.F;
            release = true;
        }
    } else if (pause < 0) {
        if (t.e->text_pause == 1) {
            t.frame = 0;
            sys_anim_speech(t.speaker, 0);
            t.beeping = false;
        } else {
            release = true;
        }
    }
    if (release) {
        sys_anim_speech(t.speaker, 1);
        t.r.set(markup_pause_timer, 0);
        t.r.set(markup_pause, 0);
    }
}

// Timing and pauses: the frame counter, the characters of this call and the beeps to play.
void typing_timing(Typing& t) {
    if (t.index >= t.count || t.paused) return;
    if (t.speed > 0) {
        const double fps = plat::frame_rate();
        t.F = fps / t.speed;
        if (t.frame >= t.F) t.frame -= t.F;
        t.frame += plat::frame_time_us() / t.e->room_delta;
        t.step = t.speed / fps;
        t.beeps = choose_beeps(t.e, t.speaker);
        t.beeping = true;
    }
    if (t.is_text) typing_pause(t);
}

// Redraw: retype the first `redraw` characters at once, the markup rebuilt from the start.
void typing_redraw(Typing& t) {
    if (t.redraw <= 0) return;
    t.step = t.frame >= t.F ? t.redraw + t.step : t.redraw;
    t.pen_x = 0;
    t.pen_y = t.is_text ? t.r.num(markup_yoffset) : 0;
    t.index = 0;
    if (t.is_text) {
        t.r.set(markup_font, -1);
        t.r.set(markup_shadow, value_none);
        t.r.set(markup_outline, value_none);
        for (int k = 0; k < 4; ++k) t.r.set(markup_col1 + k, -1);
        const plat::Handle links = list_in(t.r.get(text_links));
        if (plat::grid_exists(links)) plat::grid_destroy(links);
        t.r.set(text_links, -1);
    }
    t.F = 0;
    t.r.set(text_redraw_count, 0);
}

// Draws into the row's surface with top-left alignment.
void typing_target(int surf) {
    plat::surface_set_target(surf);
    plat::draw_set_halign(plat::fa_left);
    plat::draw_set_valign(plat::fa_top);
}

// An event tag met while typing (past the redraw): the event runs outside the text surface and
// may change any table, so typing goes on only while the row is still there. False when it is
// gone.
bool typing_event(Typing& t, const MarkupEvent& ev, int surf) {
    t.r.set(text_char_index, t.index);
    t.r.set(text_char_x, t.pen_x);
    t.r.set(text_char_y, t.pen_y);
    plat::surface_reset_target();
    markup_perform_event(ev.kind, ev.number);
    if (!table_row_valid(t.grid, t.row, text_line_widths) || t.r.num(text_surf) != surf ||
        !plat::surface_exists(surf))
        return false;
    typing_target(surf);
    return true;
}

// A markup tag of a text, closing at the 1-based position `close`. False when an event took the
// row away.
bool typing_tag(Typing& t, const MarkupTag& tag, double close, const Style& style,
                int base_font, int surf) {
    const TableRow& r = t.r;
    const std::string& n = tag.name;
    if (n == "font") {
        const int f = markup_resolve_font(tag.value);
        if (f >= 0) {
            const double old_h = sys_text_w_height(style.font);
            r.set(markup_font, f);
            t.pen_y += 0.8 * (old_h - sys_text_w_height(f));
        }
    } else if (n == "/font") {
        const double old_h = sys_text_w_height(style.font);
        r.set(markup_font, -1);
        t.pen_y += 0.8 * (old_h - sys_text_w_height(base_font));
    } else if (n == "color") {
        const auto c = markup_colours(tag.value);
        for (int k = 0; k < 4; ++k) r.set(markup_col1 + k, c[k]);
    } else if (n == "/color") {
        for (int k = 0; k < 4; ++k) r.set(markup_col1 + k, -1);
    } else if (n == "shadow") {
        r.set(markup_shadow, markup_colour(tag.value));
    } else if (n == "/shadow") {
        r.set(markup_shadow, value_none);
    } else if (n == "outline") {
        r.set(markup_outline, markup_colour(tag.value));
    } else if (n == "/outline") {
        r.set(markup_outline, value_none);
    } else if (n == "event") {
        const MarkupEvent ev = markup_event(tag.value);
        if (ev.valid && close > t.redraw && !typing_event(t, ev, surf)) return false;
    } else if (n == "link") {
        const MarkupEvent ev = markup_event(tag.value);
        if (ev.valid)
            add_link(r, t.pen_x, t.pen_y, sys_text_w_height(style.font), ev.kind, ev.number);
    } else if (n == "/link") {
        close_link(r, t.pen_x);
    } else if (n == "speed") {
        double v = 0;
        if (close >= t.redraw && markup_number(tag.value, v) && v != r.num(markup_speed))
            r.set(markup_speed, v);
    } else if (n == "/speed") {
        if (close >= t.redraw && r.num(markup_speed) != -1) r.set(markup_speed, -1);
    } else if (n == "pause") {
        double v = 0;
        if (close > t.redraw && markup_number(tag.value, v) && v != r.num(markup_pause)) {
            r.set(markup_pause, v);
            if (v == -1) t.e->text_pause = 1;
        }
    }
    return true;
}

// A line break: the pen goes to the start of the next line, and an open link goes on there as a
// new segment.
void typing_break(Typing& t, const Style& style) {
    const plat::Handle links = list_in(t.r.get(text_links));
    const int seg = open_link(links);
    if (seg >= 0)
        plat::grid_set(links, link_width, seg, t.pen_x - plat::grid_get(links, link_x, seg).num());
    t.r.set(text_char_index, t.index);
    t.pen_x = sys_text_get_xoffset(t.grid, t.row);
    t.pen_y += t.r.num(text_char_height);
    t.index += 1;
    if (seg >= 0) {
        const double kind = plat::grid_get(links, link_event_kind, seg).num();
        const double number = plat::grid_get(links, link_event_number, seg).num();
        plat::grid_set(links, link_closed, seg, 1);
        add_link(t.r, t.pen_x, t.pen_y, sys_text_w_height(style.font), kind, number);
        plat::draw_set_font(style.font);
    }
}

// The typing step: the characters of this call onto the row's surface, markup applied as it is
// met. False when an event took the row away.
bool typing_characters(Typing& t, int surf) {
    const plat::Value str = t.r.get(text_string);
    const std::u32string s = markup_decode(str.is_text() ? str.text() : std::string());
    const double size = std::min(t.count, static_cast<double>(s.size()));
    const int base_font = static_cast<int>(t.r.num(text_font));
    Style style = current_style(t.r, t.is_text);
    plat::draw_set_font(style.font);
    const double end = std::clamp(t.index + t.step, 1.0, size);
    while (t.index < end) {
        t.index += 1;
        const size_t at = static_cast<size_t>(t.index) - 1;  // the character at 1-based index
        MarkupTag tag;
        if (markup_is_open(s, at)) {
            if (!markup_tag_at(s, at, tag)) continue;  // a "[" with no "]": dropped
            t.index = static_cast<double>(tag.close + 1);
            if (!t.is_text) continue;
            if (!typing_tag(t, tag, t.index, style, base_font, surf)) return false;
            style = current_style(t.r, t.is_text);
            plat::draw_set_font(style.font);
            continue;
        }
        if (markup_is_break(s, at)) {
            typing_break(t, style);
            continue;
        }
        if (markup_is_escape(s, at)) continue;
        const std::string ch = plat::utf8_encode(s[at]);
        draw_glyph(t.pen_x, t.pen_y, ch, style, base_font);
        t.pen_x += plat::string_char_advance(s[at]);
        if (t.is_text && t.beeping && t.index > t.redraw && s[at] != U' ') {
            play_beep(t.beeps.sound, t.beeps.pitch, t.beeps.gain);
            play_beep(t.beeps.old_sound, t.beeps.pitch, t.beeps.old_gain);
            t.beeping = false;
        }
    }
    return true;
}

// The typing step with its surface bracket and alignment kept. False when the row was lost.
bool typing_on_surface(Typing& t, int surf) {
    const int prev_halign = plat::draw_get_halign(), prev_valign = plat::draw_get_valign();
    plat::surface_set_target(surf);
    if (t.index == 0) plat::draw_clear_alpha(colour_black, 0);
    plat::draw_set_halign(plat::fa_left);
    plat::draw_set_valign(plat::fa_top);
    rows_typing().insert({t.grid, t.row});
    const bool kept = typing_characters(t, surf);
    rows_typing().erase({t.grid, t.row});
    if (kept) plat::surface_reset_target();
    plat::draw_set_halign(prev_halign);
    plat::draw_set_valign(prev_valign);
    return kept;
}

}  // namespace

void sys_text_perform(plat::Handle grid, int row) {
    EngineObject* e = sys_engine();
    if (!e || !table_row_valid(grid, row, text_line_widths)) return;
    // While the engine is paused nothing advances; only a redraw runs (a surface rebuilt
    // after a loss gets its typed part back at once), typing nothing new.
    const bool paused = global.tavelo_pause != 0;
    if (paused && pending_redraw(grid, row) <= 0) return;
    if (rows_typing().count({grid, row})) return;
    Typing t;
    t.paused = paused;
    t.e = e;
    t.grid = grid;
    t.row = row;
    t.r = TableRow{grid, row};
    t.is_text = sys_text_is_text_table(grid);
    t.speaker = t.is_text ? t.r.get(ent_name) : plat::Value();
    const TableRow& r = t.r;

    // 1. Speed and the redraw count of this call.
    t.speed = typing_speed(r, t.is_text);
    t.redraw = r.num(text_redraw_count);
    t.count = r.num(text_char_count);
    t.index = r.num(text_char_index);
    t.frame = r.num(text_frame);

    // 2. Timing and pauses.
    typing_timing(t);

    // 3. Instant typing (labels are always typed whole, also in a redraw under the pause).
    if (paused ? !t.is_text : (t.speed <= 0 || sys_action_skip())) {
        t.step = t.count;
        t.frame = 1;
        t.F = 0;
    }

    // 4. Redraw.
    t.pen_x = r.num(text_char_x);
    t.pen_y = r.num(text_char_y);
    typing_redraw(t);
    r.set(text_char_index, t.index);
    r.set(text_frame, t.frame);

    // 5. The start of a line.
    if (t.pen_x == 0) t.pen_x = sys_text_get_xoffset(grid, row);

    // 6. The typing step.
    const int surf = static_cast<int>(r.num(text_surf));
    if (t.frame >= t.F && t.index < t.count && plat::surface_exists(surf)) {
        if (!typing_on_surface(t, surf)) {
            plat::draw_set_font(plat::font_find("fnt_default"));
            return;
        }
        r.set(text_char_index, t.index);
    }
    r.set(text_char_x, t.pen_x);
    r.set(text_char_y, t.pen_y);

    // 7. The end of the text.
    if (t.is_text && t.index >= t.count) {
        close_link(r, t.pen_x);
        if (!paused && !tavelo_exists(t.speaker, tavelo_type_audio))
            sys_anim_speech(t.speaker, 0);
    }

    // 8. Back to the default font.
    plat::draw_set_font(plat::font_find("fnt_default"));
}
