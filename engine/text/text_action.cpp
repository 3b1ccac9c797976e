/*
 * Carries the steps shared by text and label actions: gating by language and pause, finding the
 * row, laying out its line, preparing defaults and replace targets, and releasing what the row
 * owns. An action goes through text_action_row, whose start callback sets the row up before the
 * lookup. Layout may be deferred; text_settle later builds the waiting lines and records their
 * sizes. Labels share these helpers, so code touching the links column first checks that the table
 * has it.
 */
#include "engine/text/text_action.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/log_queue.h"
#include "engine/core/queries.h"
#include "engine/core/scaling.h"
#include "engine/core/backlog_store.h"
#include "engine/core/owned_cells.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/layout.h"
#include "platform/draw.h"

using plat::Value;

// An undefined language fits every setting; a given one fits only if the current text language is
// text and equal to it.
bool text_lang_matches(const Value& lang) {
    if (lang.is_undefined()) return true;
    return global.tavelo_lang_text.is_text() && global.tavelo_lang_text == lang;
}

// A mismatch ends the action only at its start. If the language changes later, text_action_live
// holds the step back without ending it.
int text_action_begin(const Value& lang) {
    const int a = sys_action_init();
    if (a == action_start && !text_lang_matches(lang)) {
        sys_action_term();
        return action_idle;
    }
    return a;
}

// Returns the row to work on, or -1 when this step has nothing to do. The start callback runs
// before the live check, so a row is set up even if the game is paused, and before the lookup, so
// it may add the row being looked for.
int text_action_row(const Value& lang, plat::Handle EngineObject::*table, const Value& id,
                    const std::function<void(EngineObject&)>& start) {
    EngineObject* e = sys_engine();
    if (!e) return -1;
    const int step = text_action_begin(lang);
    if (step == action_idle) return -1;
    if (step == action_start) start(*e);
    if (!text_action_live(*e, lang)) return -1;
    // Found in the table itself, as the lookup by type finds it, without settling the layouts
    // that wait: a create or replace handles its own row.
    const int r = plat::grid_exists(e->*table) ? plat::grid_find_row(e->*table, ent_id, id) : -1;
    // A missing row ends the action, unlike the pause above, which leaves it waiting.
    if (r < 0) {
        sys_action_term();
        return -1;
    }
    return r;
}

bool text_action_completed(const EngineObject&) { return sys_action_done(); }

bool text_action_live(const EngineObject& e, const Value& lang) {
    return !text_action_completed(e) && global.tavelo_pause != 1 && text_lang_matches(lang);
}

double text_duration(double seconds) { return std::max(0.0, seconds); }

// A name inside the text wins: "Anna||Hello" gives "Anna", and "||Hello" an empty name. Otherwise
// value_unset keeps the current speaker if there is one, and any other value that is not text
// gives an empty name.
std::string text_speaker(const Value& text, const Value& name, const Value& current) {
    if (text.is_text()) {
        const size_t bar = text.text().find("||");
        if (bar != std::string::npos) return text.text().substr(0, bar);
    }
    if (name.is_number() && name.num() == value_unset && !current.is_undefined())
        return current.is_text() ? current.text() : "";
    return name.is_text() ? name.text() : "";
}

// Negative codes such as keep or remembered carry over to shadow and outline; a real colour
// applies to the letters only and leaves both edges at value_none.
Value text_edge_code(const Value& colour) {
    return colour.is_number() && colour.num() < 0 ? colour : Value(value_none);
}

namespace {

// Keeps the row's size in step with its surface: without a live one the size becomes 0 by 0 and
// the answer is -1.
int record_size(const TableRow& row, int surf) {
    const bool made = surf > 0 && plat::surface_exists(surf);
    row.set(ent_width, made ? plat::surface_get_width(surf) : 0);
    row.set(ent_height, made ? plat::surface_get_height(surf) : 0);
    return made ? surf : -1;
}

}  // namespace

int text_row_layout(const TableRow& row, const std::string& text, const std::string& key,
                    double linebreak, const Value& font, const Value& colour) {
    const Value edge = text_edge_code(colour);
    return record_size(row, sys_text_init(row.table, row.row, text, key, linebreak, font, colour,
                                          colour, colour, colour, edge, edge));
}

// Width and height stay 0 until the line is settled, so code that needs the real size must settle
// the row first. The flag on the engine object marks that a layout is waiting.
void text_row_layout_deferred(EngineObject& e, const TableRow& row, const std::string& text,
                              const std::string& key, double linebreak, const Value& font,
                              const Value& colour) {
    const Value edge = text_edge_code(colour);
    if (!sys_text_init_deferred(row.table, row.row, text, key, linebreak, font, colour, colour,
                                colour, colour, edge, edge))
        return;
    row.set(ent_width, 0);
    row.set(ent_height, 0);
    e.text_layout_pending = 1;
}

// A row with no waiting layout is left alone, so settling twice does no harm.
void text_row_settle(const TableRow& row) {
    if (!sys_text_layout_pending(row.table, row.row)) return;
    record_size(row, sys_text_layout_now(row.table, row.row));
    // A line the skip completed while it waited is typed out, as the skip leaves every line.
    if (row.num(text_done) != 0) {
        // The character count is known only after layout. With 40 characters the index becomes 40;
        // a lower index would make the prompt renderer take the line as still typing.
        row.set(text_char_index, row.get(text_char_count));
        row.set(text_redraw_count, row.get(text_char_count));
    }
}

// Walks the text table only; label rows are not visited.
void text_settle(EngineObject& e) {
    e.text_layout_pending = 0;
    const int n = plat::grid_exists(e.ds_text) ? plat::grid_height(e.ds_text) : 0;
    for (int r = 0; r < n; ++r) text_row_settle(TableRow{e.ds_text, r});
}

void text_row_defaults(const TableRow& row) {
    row.set(text_font, text_font_default);
    for (int c = ent_col1; c <= ent_col4; ++c) row.set(c, colour_white);
    row.set(text_shadow, value_none);
    row.set(text_outline, value_none);
    row.set(text_line_widths, -1);
    row.set(text_surf, -1);
    // Label tables end before this column, so writing it there would fall outside the grid.
    if (plat::grid_width(row.table) > text_links) row.set(text_links, -1);
}

void text_row_place(const TableRow& row, const Value& id, double x, double y, double z) {
    row.set(ent_id, id);
    row.set(ent_left, 0);
    row.set(ent_top, 0);
    row.set(ent_xorig, 0);
    row.set(ent_yorig, 0);
    row.set(ent_x, x);
    row.set(ent_y, y);
    row.set(ent_z, z);
    row.set(ent_rot, 0);
    // These are factors, so they start at 1: a 0 in ent_offset_xscale, for instance, would cancel
    // ent_xscale when the two are multiplied.
    for (int c : {ent_xscale, ent_yscale, ent_alpha, ent_fade_alpha, ent_offset_xscale,
                  ent_offset_yscale, ent_anim_xscale, ent_anim_yscale, ent_anim_alpha,
                  ent_trans_xscale, ent_trans_yscale, ent_trans_alpha})
        row.set(c, 1);
    for (int c = ent_anim_col1; c <= ent_anim_col4; ++c) row.set(c, colour_white);
    // Here -1 stands for no script, surface or data attached, so a fresh row owns nothing.
    for (int c : {ent_fade_surf, ent_trans_script, ent_shader, ent_shader_floats,
                  ent_shader_matrices, ent_shader_samplers, ent_anim_script, ent_def_script,
                  ent_def_points, ent_def_surf, ent_def_fade_surf})
        row.set(c, -1);
}

void text_row_fit(const TableRow& row, double xorig, double yorig, double scaling) {
    sys_orig_init(row.table, row.row, xorig, yorig);
    sys_scale_init(row.table, row.row, global.display_width, global.display_height,
                   global.display_width_init, global.display_height_init, scaling);
}

// Must run before the origin or fit columns change, as these copies are where the replace tween
// starts.
void text_replace_record(const TableRow& row) {
    row.set(ent_start_xorig, row.get(ent_xorig));
    row.set(ent_start_yorig, row.get(ent_yorig));
    row.set(ent_start_offset_xscale, row.get(ent_offset_xscale));
    row.set(ent_start_offset_yscale, row.get(ent_offset_yscale));
}

// The plain form aims at the origin the row already has, so only the ext form moves it or sets a
// new fit. The ext targets depend on the recorded size, so the new line has to be laid out before.
EntityReplaceTargets text_replace_targets(const TableRow& row, bool ext, double xorig,
                                          double yorig, double scaling) {
    EntityReplaceTargets to;
    to.xorig = ext ? origin_from_code(xorig, row.num(ent_width)) : row.num(ent_xorig);
    to.yorig = ext ? origin_from_code(yorig, row.num(ent_height)) : row.num(ent_yorig);
    if (ext) {
        const ScaleFactors f = scale_factors(scaling, row.num(ent_width), row.num(ent_height),
                                             global.display_width, global.display_height,
                                             global.display_width_init,
                                             global.display_height_init);
        to.fit = true;
        to.fit_x = f.x;
        to.fit_y = f.y;
    }
    return to;
}

namespace {

bool is_text_row(const TableRow& row) { return plat::grid_width(row.table) > text_links; }

}  // namespace

// Clears the way for a new line in the same row: the old image moves to the fade surface, while
// the links and line widths that described it are freed.
void text_row_release_line(const TableRow& row) {
    // Outside a skip the old line fades out, so it is laid out first; a skip passes it unseen.
    if (!sys_event_skip()) text_row_settle(row);
    // A surface the platform lost leaves nothing to fade from: the new line simply fades in.
    if (entity_copy_to_fade(row, text_surf))
        entity_free_surface(row, text_surf);
    else
        entity_free_surface(row, ent_fade_surf);
    entity_free_surface(row, ent_def_surf);
    if (is_text_row(row)) entity_destroy_grid(row, text_links);
    sys_release_cell(row, {text_line_widths, Owned::list});
}

// Unlike the release of a line, this also drops the fade surface and the motion data, since the
// row itself is going away.
void text_row_release(const TableRow& row) {
    entity_free_surface(row, text_surf);
    entity_free_surface(row, ent_fade_surf);
    entity_release_motion(row);
    if (is_text_row(row)) entity_destroy_grid(row, text_links);
    sys_release_cell(row, {text_line_widths, Owned::list});
}

namespace {

// Speaker, font and alignment come from the row, but colours and edges are passed in, so a restyle
// can log values the row does not hold yet. The entry number is one past the index the log
// reports: 7 gives 8.
void stage(const TableRow& row, const Value& text, const Value cols[4], const Value& shadow,
           const Value& outline) {
    sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, text, row.get(ent_name),
                      row.get(text_font), cols[0], cols[1], cols[2], cols[3], shadow, outline,
                      row.get(text_halign));
}

}  // namespace

void text_stage_line(const TableRow& row) {
    const Value cols[4] = {row.get(ent_col1), row.get(ent_col2), row.get(ent_col3),
                           row.get(ent_col4)};
    stage(row, row.get(text_source), cols, row.get(text_shadow), row.get(text_outline));
}

void text_stage_restyle(const TableRow& row, const Value cols[4], const Value& shadow,
                        const Value& outline) {
    // value_none in place of the text marks an entry that carries a style but no new line.
    stage(row, value_none, cols, shadow, outline);
}
