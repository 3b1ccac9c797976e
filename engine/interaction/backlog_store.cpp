/*
 * Keeps past lines and voice names in a grid sorted by key, with one row per entry and a nested
 * grid of lines in each row. tavelo_log_init must run first, since adding does nothing without the
 * entry table. tavelo_log_add_v then finds or makes the row for a key, appends a line or a voice
 * name and trims the oldest entry. Init and clear both go through release_tables, because the
 * grids hold handles to surfaces, lists and a clip queue that have to be freed one by one.
 */
#include "engine/interaction/backlog_store.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/utilities.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"

namespace {

// Frees what the line grid's rows own, then the grid.
void destroy_line_grid(plat::Handle lines) {
    // A handle that names no grid is ignored, so callers can pass on whatever the entry's cell
    // holds.
    if (!plat::grid_exists(lines)) return;
    const int rows = plat::grid_height(lines);
    for (int r = 0; r < rows; ++r) {
        const plat::Value& surf = plat::grid_get(lines, line_surf, r);
        // New lines start with -1 here, meaning no surface yet, so only a positive id that still
        // exists is freed.
        if (surf.is_number() && surf.as_int() > 0 && plat::surface_exists(surf.as_int()))
            plat::surface_free(surf.as_int());
        const plat::Value& widths = plat::grid_get(lines, line_widths, r);
        if (widths.is_number() && plat::list_exists(widths.as_int()))
            plat::list_destroy(widths.as_int());
    }
    // The grid goes last because its cells hold the only handles this function has to the surfaces
    // and lists.
    plat::grid_destroy(lines);
}

// Frees the three backlog tables with everything they own (stopping a replaying clip) and sets
// their globals to -1.
void release_tables() {
    if (plat::grid_exists(global.ds_log)) {
        const int rows = plat::grid_height(global.ds_log);
        for (int r = 0; r < rows; ++r)
            destroy_line_grid(plat::grid_get(global.ds_log, entry_lines, r).as_int());
        plat::grid_destroy(global.ds_log);
    }
    if (plat::grid_exists(global.ds_log_queue)) {
        // The replay table has a single row; its clips cell is -1 until a queue is stored there,
        // hence both checks.
        const plat::Value& clips = plat::grid_get(global.ds_log_queue, replay_clips, 0);
        if (clips.is_number() && plat::queue_exists(clips.as_int())) {
            const plat::Handle q = clips.as_int();
            if (!plat::queue_empty(q)) {
                // Only the clip at the head of the queue is rewound and stopped; the queue is then
                // destroyed with whatever is left in it.
                const int clip = plat::queue_head(q).as_int();
                plat::audio_set_position(clip, 0);
                plat::audio_stop(clip);
            }
            plat::queue_destroy(q);
        }
        plat::grid_destroy(global.ds_log_queue);
    }
    if (plat::grid_exists(global.ds_log_button)) {
        const int rows = plat::grid_height(global.ds_log_button);
        for (int r = 0; r < rows; ++r) {
            const plat::Value& s = plat::grid_get(global.ds_log_button, button_text_surf, r);
            if (s.is_number() && s.as_int() > 0 && plat::surface_exists(s.as_int()))
                plat::surface_free(s.as_int());
        }
        plat::grid_destroy(global.ds_log_button);
    }
    global.ds_log = -1;
    global.ds_log_queue = -1;
    global.ds_log_button = -1;
}

// Searches from the last row, the highest key, so the newest entries are found first. Returns -1
// when no row has the key.
int find_entry(plat::Handle log, const plat::Value& key) {
    for (int r = plat::grid_height(log) - 1; r >= 0; --r)
        if (plat::grid_get(log, entry_key, r) == key) return r;
    return -1;
}

}  // namespace

bool LogObject::has_member(std::string_view n) const {
    // Has to be kept in step with get_member: a name listed here without a line there reads as an
    // empty value, as log_touch, a pair of positions, does.
    static constexpr std::string_view names[] = {
        "button_count", "button_hover", "button_select", "button_result", "mouse_hover",
        "mouse_hover_enable", "mouse_hover_check", "mouse_xprevious", "mouse_yprevious",
        "action_delta", "action_image_index", "room_delta", "room_factor", "room_image_rate",
        "room_multiplier", "trig_sine", "trig_cosine", "log_current", "log_count", "log_event",
        "log_y", "log_ycurrent", "log_touch", "log_touch_active", "log_touch_friction",
        "log_touch_momentum", "log_touch_yoffset"};
    for (std::string_view x : names)
        if (x == n) return true;
    return false;
}

plat::Value LogObject::get_member(std::string_view n) const {
    if (n == "button_count") return button_count;
    if (n == "button_hover") return button_hover;
    if (n == "button_select") return button_select;
    if (n == "button_result") return button_result;
    if (n == "mouse_hover") return mouse_hover;
    if (n == "mouse_hover_enable") return mouse_hover_enable;
    if (n == "mouse_hover_check") return mouse_hover_check;
    if (n == "mouse_xprevious") return mouse_xprevious;
    if (n == "mouse_yprevious") return mouse_yprevious;
    if (n == "action_delta") return action_delta;
    if (n == "action_image_index") return action_image_index;
    if (n == "room_delta") return room_delta;
    if (n == "room_factor") return room_factor;
    if (n == "room_image_rate") return room_image_rate;
    if (n == "room_multiplier") return room_multiplier;
    if (n == "trig_sine") return trig_sine;
    if (n == "trig_cosine") return trig_cosine;
    if (n == "log_current") return log_current;
    if (n == "log_count") return log_count;
    if (n == "log_event") return log_event;
    if (n == "log_y") return log_y;
    if (n == "log_ycurrent") return log_ycurrent;
    if (n == "log_touch_active") return log_touch_active;
    if (n == "log_touch_friction") return log_touch_friction;
    if (n == "log_touch_momentum") return log_touch_momentum;
    if (n == "log_touch_yoffset") return log_touch_yoffset;
    return {};
}

void tavelo_log_init(int limit) {
    // A limit below 1 turns the backlog off: the tables are still made, but tavelo_log_add_v
    // returns at once.
    global.log_max = limit;
    // The floor of 1 avoids a division by zero, and the double type keeps the fractions in the
    // quotients below.
    const double rate = std::max(1, plat::frame_rate());
    if (auto* l = dynamic_cast<LogObject*>(plat::self())) {
        l->button_count = 0;
        l->button_hover = -1;
        l->button_select = -1;
        l->button_result = -1;
        l->mouse_hover = 0;
        l->mouse_hover_enable = 1;
        l->mouse_hover_check = 0;
        l->mouse_xprevious = plat::pointer_overlay_x(0);
        l->mouse_yprevious = plat::pointer_overlay_y(0);
        l->action_image_index = 0;
        l->room_delta = 1000000.0 / rate;
        l->room_factor = 60.0 / rate;
        l->room_image_rate = 1;
        l->room_multiplier = 1;
        l->log_current = -1;
        l->log_count = 0;
        l->log_event = -1;
        l->log_y = 0;
        l->log_ycurrent = 0;
        l->log_touch = {0, 0};
        l->log_touch_active = 0;
        // Needs room_factor set above. At 60 frames a second the friction is 0.5, at 30 it is 1.
        l->log_touch_friction = 0.5 * l->room_factor;
        l->log_touch_momentum = 0;
        l->log_touch_yoffset = 0;
    } else if (plat::Instance* self = plat::self()) {
        // Any other host object carries the marker variable by name.
        self->set_variable("log_touch_active", 0);
    }
    // Tables of an earlier init are released before the new ones replace them.
    release_tables();
    global.ds_log = plat::grid_create(width_log, 0);
    global.ds_log_button = plat::grid_create(width_log_button, 0);
    // Unlike the other two tables this one starts with its single row, whose cells are set to -1
    // for nothing replaying.
    global.ds_log_queue = plat::grid_create(width_log_queue, 1);
    plat::grid_set(global.ds_log_queue, replay_row, 0, -1);
    plat::grid_set(global.ds_log_queue, replay_clips, 0, -1);
}

void tavelo_log_add_v(std::span<const plat::Value> args) {
    // Without a positive limit, an entry table and at least a key and a second argument, nothing
    // is added.
    if (global.log_max < 1 || !plat::grid_exists(global.ds_log) || args.size() < 2) return;
    const plat::Handle log = global.ds_log;
    const plat::Value& key = args[0];
    const plat::Value& text = args[1];

    int row = find_entry(log, key);
    // The entry is made before the second argument is looked at, so a value that is neither text
    // nor an existing sound still leaves an empty entry under its key.
    if (row < 0) {
        row = sys_grid_append(log);
        plat::grid_set(log, entry_key, row, key);
        plat::grid_set(log, entry_lines, row, plat::grid_create(width_log_lines, 0));
        plat::grid_set(log, voice_list, row, "");
        plat::grid_sort(log, entry_key, true);
        // Sorting can move the new row, so it is looked up again. With keys 10 and 20, adding 15
        // appends it at row 2 and the sort puts it at row 1.
        row = find_entry(log, key);
    }

    if (text.is_text()) {
        const plat::Handle lines = plat::grid_get(log, entry_lines, row).as_int();
        const int l = sys_grid_append(lines);
        if (l >= 0) {
            // Surface and widths start at -1, the value destroy_line_grid takes as nothing to
            // free.
            plat::grid_set(lines, line_surf, l, -1);
            plat::grid_set(lines, line_name, l, "");
            plat::grid_set(lines, line_font, l, global.log_default_font);
            plat::grid_set(lines, line_shadow, l, value_none);
            plat::grid_set(lines, line_outline, l, value_none);
            plat::grid_set(lines, line_source, l, text);
            plat::grid_set(lines, line_widths, l, -1);
            for (int c = line_col1; c <= line_col4; ++c) plat::grid_set(lines, c, l, colour_white);
            plat::grid_set(lines, line_alpha, l, 1);
            // With three to ten arguments only the name is used; the styling values count only
            // when all eleven are there.
            if (args.size() >= 3) {
                const std::string name = args[2].is_text() ? args[2].text() : args[2].to_text();
                plat::grid_set(lines, line_name, l, name);
                // The separator is a backslash followed by the letter n, two characters in the
                // stored text and not a real line break.
                plat::grid_set(lines, line_source, l, sys_log_get_style(name) + "\\n" + text.text());
            }
            if (args.size() >= 11) {
                plat::grid_set(lines, line_font, l, args[3]);
                // Relies on the four colour columns being consecutive, as the default loop above
                // does.
                for (int i = 0; i < 4; ++i) plat::grid_set(lines, line_col1 + i, l, args[4 + i]);
                plat::grid_set(lines, line_shadow, l, args[8]);
                plat::grid_set(lines, line_outline, l, args[9]);
                plat::grid_set(lines, line_halign, l, args[10]);
            }
        }
    } else if (text.is_number() && plat::sound_exists(text.as_int())) {
        // Each name is closed by a bar, so adding sounds a and then b leaves "a|b|".
        const std::string voices = plat::grid_get(log, voice_list, row).text();
        plat::grid_set(log, voice_list, row, voices + plat::sound_get_name(text.as_int()) + "|");
    }

    // Trim: at most one entry, the oldest, goes per add.
    if (plat::grid_height(log) > global.log_max) {
        // The line grid is freed before its row is deleted, since the row holds its handle. With a
        // limit of 3 and keys 5, 6 and 7, adding 8 removes 5; adding 4 instead sorts it to row 0
        // and removes it again.
        destroy_line_grid(plat::grid_get(log, entry_lines, 0).as_int());
        // The global takes the handle that comes back, so the local `log` must not be used after
        // this.
        global.ds_log = sys_grid_delete(log, 0);
    }
}

int tavelo_log_count() {
    return plat::grid_exists(global.ds_log) ? plat::grid_height(global.ds_log) : 0;
}

int tavelo_log_get_index(double position) {
    if (!plat::grid_exists(global.ds_log)) return -1;
    const int n = plat::grid_height(global.ds_log);
    if (n < 1) return -1;
    // Position 0 is the oldest entry. With three entries, 5 is cut to row 2 and any negative
    // position also gives row 2.
    const int row = position < 0 ? n - 1 : std::min(plat::Value(position).as_int(), n - 1);
    return plat::grid_get(global.ds_log, entry_key, row).as_int();
}

void tavelo_log_clear(double destroy) {
    // Leaves the table globals at -1, so later adds are refused until tavelo_log_init runs again.
    release_tables();
    // Must come before log_visible is reset below. A pause set while the backlog is hidden is left
    // alone.
    if (global.log_visible == 1) global.tavelo_pause = 0;
    global.log_alpha = 0;
    global.log_visible = 0;
    if (destroy == 1)
        if (plat::Instance* self = plat::self()) plat::instance_destroy(self);
}

std::string sys_log_get_style(const std::string& name) {
    // The style map is made on first use, so a lookup before any style is stored simply finds no
    // keys.
    if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
    const plat::Handle m = global.ds_style;
    const std::string base = "ds_label_" + name;
    auto has = [&](const char* suffix) { return plat::map_has(m, base + suffix); };
    auto get = [&](const char* suffix) { return plat::map_get(m, base + suffix); };

    const std::string font = has("_font") ? plat::font_get_name(get("_font").as_int()) : "";
    const std::string c1 = has("_c1") ? make_color_rgb_to_hex(get("_c1")) : "";
    // Each missing corner colour takes the one before it: with only c1 and c3 stored, the four are
    // c1, c1, c3, c3.
    const std::string c2 = has("_c2") ? make_color_rgb_to_hex(get("_c2")) : c1;
    const std::string c3 = has("_c3") ? make_color_rgb_to_hex(get("_c3")) : c2;
    const std::string c4 = has("_c4") ? make_color_rgb_to_hex(get("_c4")) : c3;
    auto colour_or_none = [&](const char* suffix) -> std::string {
        // A stored value_none counts the same as no entry, so no tag is written for it.
        if (!has(suffix) || get(suffix) == plat::Value(value_none)) return "";
        return make_color_rgb_to_hex(get(suffix));
    };
    const std::string shadow = colour_or_none("_shadow");
    const std::string outline = colour_or_none("_outline");

    std::string open, close;
    if (!font.empty()) {
        open += "[font=" + font + "]";
        // Closing tags are put in front of the earlier ones, so they end in reverse order of
        // opening: with font and colour set, colour closes before font.
        close = "[/font]" + close;
    }
    // The first colour alone decides whether the colour tag is written.
    if (!c1.empty()) {
        open += "[color=" + c1 + "," + c2 + "," + c3 + "," + c4 + "]";
        close = "[/color]" + close;
    }
    if (!shadow.empty()) {
        open += "[shadow=" + shadow + "]";
        close = "[/shadow]" + close;
    }
    if (!outline.empty()) {
        open += "[outline=" + outline + "]";
        close = "[/outline]" + close;
    }
    // With no style stored for the name, both parts are empty and the bare name comes back.
    return open + name + close;
}
