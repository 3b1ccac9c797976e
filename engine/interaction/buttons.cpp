/*
 * Creates and removes the in-game buttons as actions that can run over several passes. Each call
 * asks sys_action_init for its state: the start does the one-time work, and that pass and the
 * later ones move the transition on until sys_action_term ends the action. Row numbers change when
 * the table is sorted or a row is deleted, so the rows are looked up again by id on every pass.
 * The public creators only build a spec and hand it to one shared routine.
 */
#include "engine/interaction/buttons.h"

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/utilities.h"
#include "engine/interaction/button_rows.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "platform/containers.h"

namespace {

using plat::Value;

// The rows of ds_button an action visits: id_all every row from the last down, else the row
// of the id. An action that has completed visits none, so a destroy of every button leaves
// the buttons made after it alone.
EntityPick pick(const Value& id) {
    // The search is kept as a function instead of a fixed list, so each call of find sees the
    // table as it is at that moment.
    EntityPick p;
    p.all = entity_is_all(id);
    // The id is captured by value, so the function stays valid after pick has returned.
    p.find = [id](EngineObject& e) {
        EntityRows at;
        at.table = e.ds_button;
        if (!plat::grid_exists(e.ds_button) || e.action_done.count(e.action_id)) return at;
        if (entity_is_all(id)) {
            // Going from the last row down lets destroy delete while it walks: with rows 2, 1, 0,
            // deleting row 2 leaves the numbers 1 and 0 valid.
            for (int r = plat::grid_height(e.ds_button) - 1; r >= 0; --r) at.rows.push_back(r);
        } else if (const int r = button_row_find(e.ds_button, id); r >= 0) {
            at.rows.push_back(r);
        }
        return at;
    };
    return p;
}

// Adds the row once, at the start, and then drives its entry transition. Ending the action is what
// tells the event that this button is done, so each path that has nothing left to wait for calls
// sys_action_term.
void create(const ButtonSpec& s, const Value& trans, double duration) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        // An id already used by a log button is refused: r becomes -1, no row is made and the
        // action ends at once.
        const int r = button_row_find(global.ds_log_button, s.id) >= 0
                          ? -1
                          : button_row_append(e->ds_button, s, e->room_delta);
        if (r < 0) {
            sys_action_term();
            return;
        }
        e->button_count = plat::grid_height(e->ds_button);
        // The transition has to be set up before the sort, while r still names the new row. After
        // the sort only the id finds it again.
        sys_trans_init(e->ds_button, r, trans, duration, 0);
        sys_grid_sort_depth(e->ds_button);
    }
    // A pause leaves the row in place and the action open, so the entry goes on from the same
    // point afterwards.
    if (global.tavelo_pause == 1) return;
    const EntityRows at = pick(s.id).find(*e);
    // Gone before its entry ended (destroyed in the same event): nothing left to wait for.
    if (at.empty()) {
        sys_action_term();
        return;
    }
    const TableRow row{at.table, at.rows.front()};
    if (row.num(ent_trans_script) != -1) sys_trans_perform(row.table, row.row, s.ease);
    // Tested again instead of in an else branch, because the step above may just have finished the
    // transition. A button without a transition also ends here, in its first pass.
    if (row.num(ent_trans_script) == -1) sys_action_term();
}

// Must run before the row is deleted, since it reads the row's id and surface cell. Otherwise the
// surface would be left without an owner, and the hover or select id would go on naming a button
// that no longer exists.
void release(EngineObject& e, const TableRow& row) {
    button_free_caption(row);
    if (e.button_hover == row.get(ent_id)) e.button_hover = -1;
    if (e.button_select == row.get(ent_id)) e.button_select = -1;
}

// The exit of the picked rows. After its start the destroy follows only rows that are leaving,
// so a button made later in the same event (entering) is left to its own creator.
void destroy(const Value& id, const Value& trans, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        const EntityRows at = pick(id).find(*e);
        // With no such button, or an empty table, there is nothing to remove and the action ends
        // straight away.
        if (at.empty()) {
            sys_action_term();
            return;
        }
        // The last argument is 1 for an exit, where create passes 0 for an entry; the filter
        // further down keeps the rows whose ent_trans_reverse is 1.
        for (int r : at.rows) sys_trans_init(at.table, r, trans, duration, 1);
    }
    if (global.tavelo_pause == 1 || e->action_done.count(e->action_id)) return;
    // Looked up again even in the starting pass, because rows may have moved or gone since an
    // earlier pass.
    EntityRows at = pick(id).find(*e);
    std::erase_if(at.rows, [&](int r) { return plat::grid_get(at.table, ent_trans_reverse, r).num() != 1; });
    if (at.empty()) {
        sys_action_term();
        return;
    }
    for (size_t i = 0; i < at.rows.size(); ++i) {
        // Reads the table from the engine object on each turn, since the deletion below may have
        // replaced the handle.
        const TableRow row{e->ds_button, at.rows[i]};
        if (row.num(ent_trans_script) != -1) sys_trans_perform(row.table, row.row, ease);
        // This row is still leaving, so it stays in the table and a later pass picks it up again.
        if (row.num(ent_trans_script) != -1) continue;
        release(*e, row);
        // The handle that comes back must be stored, as the engine object and the next turn of
        // this loop both work with it. The count is refreshed right after it to match the table.
        e->ds_button = sys_grid_delete(e->ds_button, row.row);
        e->button_count = plat::grid_height(e->ds_button);
        // The exits were started together with one duration, so the deletion of the last row in
        // the list closes the action.
        if (i + 1 == at.rows.size()) sys_action_term();
    }
}

}  // namespace

void tavelo_button_create(const Value& id, const std::string& caption, int sprite,
                          int sprite_hover, int sprite_select, double x, double y, double z,
                          int font, double colour, const Value& trans, double duration,
                          double ease) {
    // The ease serves twice: it is stored in the row for the tween between visual states, and
    // create passes it to the entry transition. No sounds are given, so hover and select are
    // silent.
    create(button_spec_tail(button_spec_plain(id, caption, sprite, sprite_hover, sprite_select, x,
                                              y, z, font, colour),
                            ease),
           trans, duration);
}

void tavelo_button_create_transformed(const Value& id, const std::string& caption, int sprite,
                                      int sprite_hover, int sprite_select, double x, double y,
                                      double z, int font, double colour, double hover_x,
                                      double hover_y, double hover_scale, double hover_col,
                                      double select_x, double select_y, double select_scale,
                                      double select_col, double state_duration,
                                      const Value& trans, double duration, double ease) {
    // state_duration times the change between visual states, while duration belongs to the entry
    // transition; the two run independently.
    create(button_spec_tail(button_spec_transformed(
                                id, caption, sprite, sprite_hover, sprite_select, x, y, z, font,
                                colour, hover_x, hover_y, hover_scale, hover_col, select_x,
                                select_y, select_scale, select_col, state_duration),
                            ease),
           trans, duration);
}

void tavelo_button_create_ext(const Value& id, const std::string& caption, int sprite,
                              int sprite_hover, int sprite_select, double xorig, double yorig,
                              double x, double y, double z, double text_x, double text_y,
                              double scaling, int font, double colour, int snd_hover,
                              int snd_select, const Value& trans, double duration, double ease) {
    // The sounds travel in the tail and end up in the row, where the renderer reads them on hover
    // and release.
    create(button_spec_tail(button_spec_ext(id, caption, sprite, sprite_hover, sprite_select, xorig,
                                            yorig, x, y, z, text_x, text_y, scaling, font, colour),
                            ease, snd_hover, snd_select),
           trans, duration);
}

void tavelo_button_create_ext_transformed(
    const Value& id, const std::string& caption, int sprite, int sprite_hover, int sprite_select,
    double xorig, double yorig, double x, double y, double z, double text_x, double text_y,
    double scaling, int font, double colour, double hover_x, double hover_y, double hover_xscale,
    double hover_yscale, double hover_col, double select_x, double select_y,
    double select_xscale, double select_yscale, double select_col, double state_duration,
    int snd_hover, int snd_select, const Value& trans, double duration, double ease) {
    create(button_spec_tail(button_spec_ext_transformed(
                                id, caption, sprite, sprite_hover, sprite_select, xorig, yorig, x,
                                y, z, text_x, text_y, scaling, font, colour, hover_x, hover_y,
                                hover_xscale, hover_yscale, hover_col, select_x, select_y,
                                select_xscale, select_yscale, select_col, state_duration),
                            ease, snd_hover, snd_select),
           trans, duration);
}

// The ease here is for the exit only and need not match the one the button was created with.
void tavelo_button_destroy(const Value& id, const Value& trans, double duration, double ease) {
    destroy(id, trans, duration, ease);
}
