/*
 * Keeps buttons laid over the backlog as rows of one global table, and draws them with the button
 * pass. Each public creator packs its arguments into a ButtonSpec and hands it to one shared
 * routine, which refuses a taken id, appends the row, puts it at rest and sorts the table by
 * depth. Removal finds rows by id and works without an exit phase. Hover, press and click state
 * lives in the calling backlog object, so drawing needs that object, while creating and removing
 * also work without it. Sorting and deleting move rows, so a row number must not be kept across
 * calls.
 */
#include "engine/interaction/log_buttons.h"

#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/utilities.h"
#include "engine/interaction/backlog_object.h"
#include "engine/interaction/button_renderer.h"
#include "engine/interaction/button_rows.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace {

using plat::Value;

// Null when the running object is not a LogObject, so callers test the result before touching its
// state.
LogObject* backlog_object() { return dynamic_cast<LogObject*>(plat::self()); }

// In-game buttons and log buttons share one id namespace.
bool id_taken(const Value& id) {
    if (button_row_find(global.ds_log_button, id) >= 0) return true;
    // The log table is global, but each engine object owns its own ds_button, so all of them are
    // searched.
    for (EngineObject* e : plat::instances_of_type<EngineObject>())
        if (button_row_find(e->ds_button, id) >= 0) return true;
    return false;
}

void create(const ButtonSpec& s) {
    const plat::Handle t = global.ds_log_button;
    if (!plat::grid_exists(t) || id_taken(s.id)) return;
    LogObject* l = backlog_object();
    // Without a backlog object a fixed delta of about 16666.67 is used, so a button can still be
    // made by another caller.
    const int r = button_row_append(t, s, l ? l->room_delta : 1000000.0 / 60.0);
    if (r < 0) return;
    // The overlay size at creation is the base for later proportional placement, so it is stored
    // with the row.
    plat::grid_set(t, log_button_gui_width, r, plat::overlay_width());
    plat::grid_set(t, log_button_gui_height, r, plat::overlay_height());
    // No transition: the row stands at rest (written here, since the transition service works
    // on the engine object's rows only).
    plat::grid_set(t, ent_trans_script, r, value_none);
    plat::grid_set(t, ent_trans_duration, r, 0.01);
    // Scale and alpha are factors, so 1 leaves the button at its own size and opacity; no later
    // step would bring them there.
    for (int c : {ent_trans_xscale, ent_trans_yscale, ent_trans_alpha}) plat::grid_set(t, c, r, 1);
    // Sort only after the last write to the row: afterwards r may name another button.
    sys_grid_sort_depth(t);
    if (l) l->button_count = plat::grid_height(t);
}

}  // namespace

void tavelo_log_button_create(const Value& id, const std::string& caption, int sprite,
                              int sprite_hover, int sprite_select, double x, double y, double z,
                              int font, double colour, double ease) {
    create(button_spec_tail(
        button_spec_plain(id, caption, sprite, sprite_hover, sprite_select, x, y, z, font, colour),
        ease));
}

void tavelo_log_button_create_transformed(const Value& id, const std::string& caption,
                                          int sprite, int sprite_hover, int sprite_select,
                                          double x, double y, double z, int font, double colour,
                                          double hover_x, double hover_y, double hover_scale,
                                          double hover_col, double select_x, double select_y,
                                          double select_scale, double select_col,
                                          double state_duration, double ease) {
    create(button_spec_tail(
        button_spec_transformed(id, caption, sprite, sprite_hover, sprite_select, x, y, z, font,
                                colour, hover_x, hover_y, hover_scale, hover_col, select_x,
                                select_y, select_scale, select_col, state_duration),
        ease));
}

void tavelo_log_button_create_ext(const Value& id, const std::string& caption, int sprite,
                                  int sprite_hover, int sprite_select, double xorig,
                                  double yorig, double x, double y, double z, double text_x,
                                  double text_y, double scaling, int font, double colour,
                                  int snd_hover, int snd_select, double ease) {
    create(button_spec_tail(button_spec_ext(id, caption, sprite, sprite_hover, sprite_select, xorig,
                                            yorig, x, y, z, text_x, text_y, scaling, font, colour),
                            ease, snd_hover, snd_select));
}

void tavelo_log_button_create_ext_transformed(
    const Value& id, const std::string& caption, int sprite, int sprite_hover, int sprite_select,
    double xorig, double yorig, double x, double y, double z, double text_x, double text_y,
    double scaling, int font, double colour, double hover_x, double hover_y, double hover_xscale,
    double hover_yscale, double hover_col, double select_x, double select_y,
    double select_xscale, double select_yscale, double select_col, double state_duration,
    int snd_hover, int snd_select, double ease) {
    create(button_spec_tail(
        button_spec_ext_transformed(
            id, caption, sprite, sprite_hover, sprite_select, xorig, yorig, x, y, z, text_x, text_y,
            scaling, font, colour, hover_x, hover_y, hover_xscale, hover_yscale, hover_col,
            select_x, select_y, select_xscale, select_yscale, select_col, state_duration),
        ease, snd_hover, snd_select));
}

void tavelo_log_button_destroy(const Value& id) {
    plat::Handle t = global.ds_log_button;
    if (!plat::grid_exists(t)) return;
    std::vector<int> rows;
    // The number test comes first, so a text id is never read as the id_all number.
    if (id.is_number() && id.num() == id_all) {
        // Highest row first, because a deletion renumbers the rows after it: of rows 0, 1, 2,
        // removing 2 leaves 0 and 1 in place.
        for (int r = plat::grid_height(t) - 1; r >= 0; --r) rows.push_back(r);
    } else if (const int r = button_row_find(t, id); r >= 0) {
        rows.push_back(r);
    }
    LogObject* l = backlog_object();
    for (int r : rows) {
        const TableRow row{t, r};
        // The id is copied out while the row still exists, to be compared with the hovered and
        // pressed ids.
        const Value gone = row.get(ent_id);
        // The caption surface is reached through the row, so it is freed before the row is
        // deleted.
        button_free_caption(row);
        if (l && l->button_hover == gone) l->button_hover = -1;
        if (l && l->button_select == gone) l->button_select = -1;
        // The delete returns the table handle to use from now on; the local and the global copy
        // must both take it before the next round.
        t = sys_grid_delete(t, r);
        global.ds_log_button = t;
        if (l) l->button_count = plat::grid_height(t);
    }
}

namespace {

void draw(bool legacy) {
    LogObject* l = backlog_object();
    if (!l || global.log_alpha <= 0) return;
    ButtonPass p;
    p.table = global.ds_log_button;
    // The pass gets pointers into the backlog object, so what it writes there lasts to the next
    // draw.
    p.hover = &l->button_hover;
    p.select = &l->button_select;
    p.result = &l->button_result;
    p.mouse_hover = &l->mouse_hover;
    p.overlay = true;
    p.overlay_width = plat::overlay_width();
    p.overlay_height = plat::overlay_height();
    p.pointer_x = plat::pointer_overlay_x(0);
    p.pointer_y = plat::pointer_overlay_y(0);
    p.pointer_xprevious = l->mouse_xprevious;
    p.pointer_yprevious = l->mouse_yprevious;
    p.delta = l->action_delta;
    p.image_rate = l->room_image_rate;
    p.alpha = global.log_alpha;
    // The sole difference between the two public renderers.
    p.direct_caption = legacy;
    button_pass_run(p);
}

}  // namespace

void sys_layer_draw_log_button() { draw(false); }
void sys_layer_draw_log_button_legacy() { draw(true); }
