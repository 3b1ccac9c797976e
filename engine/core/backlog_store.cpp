/*
 * Keeps past dialogue lines and voice clips in three global grids: entries, replay state and
 * buttons. Each entry row owns a nested grid of lines, whose rows may own a surface and a list, so
 * freeing goes from the inside out. sys_log_tables_init must run before adds have any effect;
 * tavelo_log_add_v then finds or makes the entry of a key, fills it and trims the table. Entries
 * stay sorted by key, and lookup, trimming and reading by position rely on that order.
 */
#include "engine/core/backlog_store.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/owned_cells.h"
#include "engine/core/utilities.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace {

// Frees what the line grid's rows own, then the grid.
void destroy_line_grid(plat::Handle lines) {
    if (!plat::grid_exists(lines)) return;
    // The cells hold the only handles to these surfaces and lists, so they are released while the
    // grid still exists.
    sys_each_row(lines, [](const TableRow& row) {
        sys_release_cells(row, {{line_surf, Owned::surface}, {line_widths, Owned::list}});
    });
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
        const plat::Value& clips = plat::grid_get(global.ds_log_queue, replay_clips, 0);
        // The cell holds -1 when no replay queue was set, so both its type and the queue's
        // existence are tested first.
        if (clips.is_number() && plat::queue_exists(clips.as_int())) {
            const plat::Handle q = clips.as_int();
            if (!plat::queue_empty(q)) {
                // Only the clip at the head is rewound and stopped; the others are dropped with
                // the queue.
                const int clip = plat::queue_head(q).as_int();
                plat::audio_set_position(clip, 0);
                plat::audio_stop(clip);
            }
            plat::queue_destroy(q);
        }
        plat::grid_destroy(global.ds_log_queue);
    }
    if (plat::grid_exists(global.ds_log_button)) {
        sys_each_row(global.ds_log_button, [](const TableRow& row) {
            sys_release_cell(row, {button_text_surf, Owned::surface});
        });
        plat::grid_destroy(global.ds_log_button);
    }
    // With the handles at -1 the existence checks elsewhere fail, so adds are ignored and the
    // count is 0 until the next init.
    global.ds_log = -1;
    global.ds_log_queue = -1;
    global.ds_log_button = -1;
}

int find_entry(plat::Handle log, const plat::Value& key) {
    // Searches from the highest key down, so an add to the newest entry matches at the first row.
    // Returns -1 when the key is absent.
    for (int r = plat::grid_height(log) - 1; r >= 0; --r)
        if (plat::grid_get(log, entry_key, r) == key) return r;
    return -1;
}

}  // namespace

void sys_log_tables_init(int limit) {
    global.log_max = limit;
    // Tables of an earlier init are released before the new ones replace them.
    release_tables();
    global.ds_log = plat::grid_create(width_log, 0);
    global.ds_log_button = plat::grid_create(width_log_button, 0);
    // Always a single row, which holds the replay state; -1 in both cells means nothing is
    // replaying.
    global.ds_log_queue = plat::grid_create(width_log_queue, 1);
    plat::grid_set(global.ds_log_queue, replay_row, 0, -1);
    plat::grid_set(global.ds_log_queue, replay_clips, 0, -1);
}

void tavelo_log_add_v(std::span<const plat::Value> args) {
    // A limit below 1 switches the backlog off.
    if (global.log_max < 1 || !plat::grid_exists(global.ds_log) || args.size() < 2) return;
    const plat::Handle log = global.ds_log;
    const plat::Value& key = args[0];
    const plat::Value& text = args[1];

    int row = find_entry(log, key);
    if (row < 0) {
        row = sys_grid_append(log);
        plat::grid_set(log, entry_key, row, key);
        plat::grid_set(log, entry_lines, row, plat::grid_create(width_log_lines, 0));
        plat::grid_set(log, voice_list, row, "");
        // Sorting can move the new row, so its index is looked up again. With keys 3 and 7
        // present, key 5 is appended at row 2 and ends at row 1.
        plat::grid_sort(log, entry_key, true);
        row = find_entry(log, key);
    }

    if (text.is_text()) {
        const plat::Handle lines = plat::grid_get(log, entry_lines, row).as_int();
        const int l = sys_grid_append(lines);
        if (l >= 0) {
            // Defaults for a line without a name or style; the -1 cells stand for a surface and a
            // width list not made yet.
            plat::grid_set(lines, line_surf, l, -1);
            plat::grid_set(lines, line_name, l, "");
            plat::grid_set(lines, line_font, l, global.log_default_font);
            plat::grid_set(lines, line_shadow, l, value_none);
            plat::grid_set(lines, line_outline, l, value_none);
            plat::grid_set(lines, line_source, l, text);
            plat::grid_set(lines, line_widths, l, -1);
            for (int c = line_col1; c <= line_col4; ++c) plat::grid_set(lines, c, l, colour_white);
            plat::grid_set(lines, line_alpha, l, 1);
            if (args.size() >= 3) {
                const std::string name = args[2].is_text() ? args[2].text() : args[2].to_text();
                plat::grid_set(lines, line_name, l, name);
                // Replaces the plain text set above with the styled name, a backslash and the
                // letter n (two characters, not a line break), then the text.
                plat::grid_set(lines, line_source, l, sys_log_get_style(name) + "\\n" + text.text());
            }
            // The style is taken as a whole or not at all: with 4 to 10 arguments only the name is
            // used.
            if (args.size() >= 11) {
                plat::grid_set(lines, line_font, l, args[3]);
                // Relies on the four colour columns being consecutive, 14 to 17.
                for (int i = 0; i < 4; ++i) plat::grid_set(lines, line_col1 + i, l, args[4 + i]);
                plat::grid_set(lines, line_shadow, l, args[8]);
                plat::grid_set(lines, line_outline, l, args[9]);
                plat::grid_set(lines, line_halign, l, args[10]);
            }
        }
    } else if (text.is_number() && plat::sound_exists(text.as_int())) {
        // Each name ends with the separator, so clips "a" and "b" give "a|b|"; a clip added twice
        // is listed twice.
        const std::string voices = plat::grid_get(log, voice_list, row).text();
        plat::grid_set(log, voice_list, row, voices + plat::sound_get_name(text.as_int()) + "|");
    }

    // Trim: at most one entry, the oldest, goes per add.
    if (plat::grid_height(log) > global.log_max) {
        // Row 0 has the lowest key, which may be the entry just added: with limit 2 and keys 5 and
        // 7, adding 3 removes 3 again. Its line grid goes first, since deleting the row loses the
        // handle.
        destroy_line_grid(plat::grid_get(log, entry_lines, 0).as_int());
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
    // With 5 entries, -1 gives row 4, 2 gives row 2 and 9 is held to row 4.
    const int row = position < 0 ? n - 1 : std::min(plat::Value(position).as_int(), n - 1);
    return plat::grid_get(global.ds_log, entry_key, row).as_int();
}

void tavelo_log_clear(double destroy) {
    release_tables();
    // The pause is lifted only if the backlog was showing, so a pause set for another reason
    // stays.
    if (global.log_visible == 1) global.tavelo_pause = 0;
    global.log_alpha = 0;
    global.log_visible = 0;
    // Comes last, after the shared state is reset; without a running instance nothing is
    // destroyed.
    if (destroy == 1)
        if (plat::Instance* self = plat::self()) plat::instance_destroy(self);
}

std::string sys_log_get_style(const std::string& name) {
    if (!plat::map_exists(global.ds_style)) global.ds_style = plat::map_create();
    const plat::Handle m = global.ds_style;
    const std::string base = "ds_label_" + name;
    auto has = [&](const char* suffix) { return plat::map_has(m, base + suffix); };
    auto get = [&](const char* suffix) { return plat::map_get(m, base + suffix); };

    const std::string font = has("_font") ? plat::font_get_name(get("_font").as_int()) : "";
    // Each missing colour takes the one before it: with only c1 and c3 set, c2 equals c1 and c4
    // equals c3. Without c1 no colour tag is written.
    const std::string c1 = has("_c1") ? make_color_rgb_to_hex(get("_c1")) : "";
    const std::string c2 = has("_c2") ? make_color_rgb_to_hex(get("_c2")) : c1;
    const std::string c3 = has("_c3") ? make_color_rgb_to_hex(get("_c3")) : c2;
    const std::string c4 = has("_c4") ? make_color_rgb_to_hex(get("_c4")) : c3;
    auto colour_or_none = [&](const char* suffix) -> std::string {
        if (!has(suffix) || get(suffix) == plat::Value(value_none)) return "";
        return make_color_rgb_to_hex(get(suffix));
    };
    const std::string shadow = colour_or_none("_shadow");
    const std::string outline = colour_or_none("_outline");

    // Opening tags are appended and closing tags put in front, so they nest: font and outline give
    // [font][outline]name[/outline][/font]. A name with no remembered style comes back unchanged.
    std::string open, close;
    if (!font.empty()) {
        open += "[font=" + font + "]";
        close = "[/font]" + close;
    }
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
    return open + name + close;
}
