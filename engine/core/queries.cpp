/*
 * Turns an id and a type number into a table and a row, and answers questions about position,
 * size, count and existence from them. The public functions first reduce the type with known_type;
 * the index, structure, geometry and existence queries then share lookup, which knows the tables
 * and id columns of each type. Geometry goes through measure, which composes an attachment with
 * its character. Tables are fetched from the running engine object on each call, so without one
 * they count as missing, while the log buttons come from global state.
 */
#include "engine/core/queries.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine_object.h"

namespace {

// The type as a whole number 0..14, or -1 when unknown (negative, fractional, above 14).
int known_type(double type) {
    // The comparison is written as a negation so that NaN, which fails both tests, is also
    // unknown. 2.5 differs from its floor 2 and gives -1 too.
    if (!(type >= 0 && type <= 14) || type != std::floor(type)) return -1;
    return static_cast<int>(type);
}

// Only the row decides whether something was found: lookup may return a table together with row
// -1, so test the result before using its table.
struct Found {
    plat::Handle table = -1;
    int row = -1;
    plat::Handle parent = -1;  // attachments: the character table
    int parent_row = -1;       // attachments: the character's row
    explicit operator bool() const { return row >= 0; }
};

int find_in(plat::Handle table, int column, const plat::Value& id) {
    if (!plat::grid_exists(table)) return -1;
    return plat::grid_find_row(table, column, id);
}

Found find_attachment(const plat::Value& id, const plat::Value& chr) {
    Found f;
    const plat::Handle chars = sys_type_table(tavelo_type_char);
    const int n = sys_table_rows(chars);
    // The value -1 stands for every character, so a character whose own id is the number -1 cannot
    // be singled out here.
    const bool any = chr == plat::Value(-1);
    // A named character is the first of that name, as for the operations and the count; with
    // no name, the first character holding the id.
    for (int r = 0; r < n; ++r) {
        if (!any && plat::grid_get(chars, ent_id, r) != chr) continue;
        const plat::Value& att = plat::grid_get(chars, char_attachments, r);
        // The cell may hold no live table, for a character without attachments; such a character
        // is passed over.
        const bool has_table = att.is_number() && plat::grid_exists(att.as_int());
        const int row = has_table ? find_in(att.as_int(), ent_id, id) : -1;
        if (row >= 0) return {att.as_int(), row, chars, r};
        // A named character ends the search even when it lacks the id; a later character of the
        // same name is not tried.
        if (!any) break;
    }
    return f;
}

// The lookup all searching functions share. `active_buttons` searches only the button table
// that applies (log buttons while the backlog is shown) as count and existence do.
Found lookup(const plat::Value& id, int type, const plat::Value& chr, bool active_buttons) {
    switch (type) {
    case tavelo_type_attach: return find_attachment(id, chr);
    case tavelo_type_button: {
        EngineObject* e = sys_engine();
        const plat::Handle log_buttons = global.ds_log_button;
        const plat::Handle buttons = e ? e->ds_button : -1;
        if (active_buttons) {
            // With the backlog hidden, an id found only among the log buttons is reported as
            // missing here, while the search below would still find it.
            const plat::Handle t = global.log_visible == 1 ? log_buttons : buttons;
            return {t, find_in(t, ent_id, id)};
        }
        // Without active_buttons both tables are searched, log buttons first, so an id present in
        // both resolves to the log button whether or not the backlog is shown.
        int row = find_in(log_buttons, ent_id, id);
        if (row >= 0) return {log_buttons, row};
        return {buttons, find_in(buttons, ent_id, id)};
    }
    case tavelo_type_speaker: {
        // A speaker is a row of the text table matched by its name column instead of its id; the
        // first matching row wins.
        const plat::Handle t = sys_type_table(tavelo_type_text);
        return {t, find_in(t, ent_name, id)};
    }
    case tavelo_type_audio: {
        const plat::Handle t = sys_type_table(type);
        return {t, find_in(t, audio_id, id)};
    }
    case tavelo_type_vox: {
        const plat::Handle t = sys_type_table(type);
        return {t, find_in(t, vox_id, id)};
    }
    default: {
        const plat::Handle t = sys_type_table(type);
        return {t, find_in(t, ent_id, id)};
    }
    }
}

// An unknown type arrives as -1 and fails the range as well, so measure needs no separate test for
// it.
bool geometry_type(int type) {
    return (type >= tavelo_type_perspective && type <= tavelo_type_option) ||
           type == tavelo_type_button;
}

enum class Measure { width, height, x, y, xscale, yscale, rot };

double measure(const plat::Value& id, double type_in, const plat::Value& chr, Measure m) {
    const int type = known_type(type_in);
    if (!geometry_type(type)) return 0;
    const Found f = lookup(id, type, chr, false);
    if (!f) return (m == Measure::xscale || m == Measure::yscale) ? 1 : 0;
    auto cell = [](plat::Handle t, int col, int row) { return plat::grid_get(t, col, row).num(); };
    const double w = cell(f.table, ent_drawn_width, f.row);
    const double h = cell(f.table, ent_drawn_height, f.row);
    const double x = cell(f.table, ent_drawn_x, f.row);
    const double y = cell(f.table, ent_drawn_y, f.row);
    const double xs = cell(f.table, ent_drawn_xscale, f.row);
    const double ys = cell(f.table, ent_drawn_yscale, f.row);
    const double rot = cell(f.table, ent_drawn_rot, f.row);
    if (type != tavelo_type_attach) {
        switch (m) {
        // The stored width is unscaled, so 200 at a scale of 1.5 answers 300. The sign is kept: a
        // scale of -1 answers -200.
        case Measure::width: return w * xs;
        case Measure::height: return h * ys;
        case Measure::x: return x;
        case Measure::y: return y;
        case Measure::xscale: return xs;
        case Measure::yscale: return ys;
        case Measure::rot: return rot;
        }
        return 0;
    }
    // An attachment, composed with its character. Sine and cosine are computed here rather
    // than through the rotation cache, which belongs to the caller's paired calls.
    const double cx = cell(f.parent, ent_drawn_x, f.parent_row);
    const double cy = cell(f.parent, ent_drawn_y, f.parent_row);
    const double cxs = cell(f.parent, ent_drawn_xscale, f.parent_row);
    const double cys = cell(f.parent, ent_drawn_yscale, f.parent_row);
    const double cr = cell(f.parent, ent_drawn_rot, f.parent_row);
    const double rad = cr * std::numbers::pi / 180.0;
    const double s = std::sin(rad), c = std::cos(rad);
    // The offset is stretched by the character's scale before it is turned, so it follows the
    // character's own axes.
    const double ax = x * cxs, ay = y * cys;
    switch (m) {
    case Measure::width: return w * xs * cxs;
    case Measure::height: return h * ys * cys;
    // With the character at (100, 200), scale 2 and rotation 90, an attachment at (10, 0) has ax =
    // 20, s = 1 and c = 0, which gives x = 100 and y = 200 - 20 = 180. Positive angles therefore
    // turn anticlockwise where y grows downwards.
    case Measure::x: return cx + ax * c + ay * s;
    case Measure::y: return cy - ax * s + ay * c;
    case Measure::xscale: return cxs * xs;
    case Measure::yscale: return cys * ys;
    // The sum is not wrapped to one turn: 300 and 90 answer 390.
    case Measure::rot: return cr + rot;
    }
    return 0;
}

}  // namespace

plat::Handle sys_type_table(int type) {
    EngineObject* e = sys_engine();
    if (!e) return -1;
    switch (type) {
    case tavelo_type_perspective: return e->ds_perspective;
    case tavelo_type_scene: return e->ds_scene;
    case tavelo_type_char: return e->ds_character;
    case tavelo_type_emote: return e->ds_emote;
    case tavelo_type_textbox: return e->ds_textbox;
    // The text table is handed out only after sys_text_settle has run, so fetch it here and not
    // from e->ds_text directly. Speaker queries pass through this case too.
    case tavelo_type_text: sys_text_settle(*e); return e->ds_text;
    case tavelo_type_label: return e->ds_label;
    case tavelo_type_prompt: return e->ds_prompt;
    case tavelo_type_option: return e->ds_option;
    case tavelo_type_audio: return e->ds_audio;
    case tavelo_type_vox: return e->ds_vox;
    case tavelo_type_effect: return e->ds_effect;
    // Attachments, buttons and speakers have no single table of their own and end here with -1;
    // lookup and tavelo_count handle them before asking.
    default: return -1;
    }
}

int sys_table_rows(plat::Handle table) {
    return plat::grid_exists(table) ? plat::grid_height(table) : 0;
}

plat::Value tavelo_get_index(const plat::Value& id, double type, const plat::Value& chr) {
    const int t = known_type(type);
    if (t < 0) return {};
    const Found f = lookup(id, t, chr, false);
    // Row 0 is a valid answer, so callers must test for undefined and not for zero.
    return f ? plat::Value(f.row) : plat::Value();
}

plat::Value tavelo_get_structure(const plat::Value& id, double type, const plat::Value& chr) {
    const int t = known_type(type);
    if (t < 0 || t == tavelo_type_speaker) return {};
    const Found f = lookup(id, t, chr, false);
    return f ? plat::Value(f.table) : plat::Value();
}

double tavelo_get_width(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::width);
}
double tavelo_get_height(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::height);
}
double tavelo_get_x(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::x);
}
double tavelo_get_y(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::y);
}
double tavelo_get_xscale(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::xscale);
}
double tavelo_get_yscale(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::yscale);
}
double tavelo_get_rot(const plat::Value& id, double type, const plat::Value& chr) {
    return measure(id, type, chr, Measure::rot);
}

int tavelo_count(double type, const plat::Value& chr) {
    const int t = known_type(type);
    if (t < 0) return 0;
    if (t == tavelo_type_attach) {
        const plat::Handle chars = sys_type_table(tavelo_type_char);
        const int n = sys_table_rows(chars);
        const bool any = chr == plat::Value(-1);
        int total = 0;
        for (int r = 0; r < n; ++r) {
            if (!any && plat::grid_get(chars, ent_id, r) != chr) continue;
            const plat::Value& att = plat::grid_get(chars, char_attachments, r);
            const bool has_table = att.is_number() && plat::grid_exists(att.as_int());
            // The first character of the name settles the count, matching find_attachment. If no
            // character matches, the loop runs out and the total stays 0.
            if (!any) return has_table ? sys_table_rows(att.as_int()) : 0;
            // For every character the tables are summed: attachment tables of 2 and 3 rows and one
            // character without a table give 5.
            if (has_table) total += sys_table_rows(att.as_int());
        }
        return total;
    }
    if (t == tavelo_type_button) {
        EngineObject* e = sys_engine();
        return sys_table_rows(global.log_visible == 1 ? global.ds_log_button
                                                      : (e ? e->ds_button : -1));
    }
    if (t == tavelo_type_speaker) return sys_table_rows(sys_type_table(tavelo_type_text));
    return sys_table_rows(sys_type_table(t));
}

int tavelo_exists(const plat::Value& id, double type, const plat::Value& chr) {
    const int t = known_type(type);
    if (t < 0) return 0;
    // Must come before lookup, which would compare id_all with the stored ids like any other
    // value.
    if (id == plat::Value(id_all)) return tavelo_count(t, chr) > 0 ? 1 : 0;
    // Passing true limits buttons to the table tavelo_count uses, so the two agree.
    // tavelo_get_index passes false and can thus return a row for a button that does not exist by
    // this test.
    return lookup(id, t, chr, true) ? 1 : 0;
}
