/*
 * Moves the hover and makes choices for options, in-game buttons and log buttons with one shared
 * pair of routines. For each call, a builder gathers the kind's table, sounds and refusal state
 * into a NavKind whose pointers lead into the live engine or backlog object. nav and select write
 * the hover, selection and result through those pointers, and the result queries later read and
 * clear the button results.
 */
#include "engine/interaction/button_nav.h"

#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/interaction/backlog_object.h"
#include "engine/interaction/button_rows.h"
#include "platform/containers.h"
#include "platform/runtime.h"

namespace {

using plat::Value;

// One kind's rows and ids as navigation sees them.
struct NavKind {
    // Starts refused so that a builder that finds no host object returns a kind that nav and
    // select leave before touching the null pointers.
    bool refused = true;
    plat::Handle table = -1;
    Value* hover = nullptr;
    Value* select = nullptr;
    Value* result = nullptr;
    int count = 0;
    // Options: one choice per block, and the block's sounds for every row.
    bool option = false;
    Value snd_hover = -1, snd_select = -1;
};

int rows(plat::Handle t) { return plat::grid_exists(t) ? plat::grid_height(t) : 0; }

NavKind options() {
    NavKind k;
    EngineObject* e = sys_engine();
    if (!e) return k;
    k.refused = global.cmd_visible == 1 || global.tavelo_pause == 1 || rows(e->ds_option) == 0;
    k.table = e->ds_option;
    k.hover = &e->option_hover;
    k.select = &e->option_select;
    k.result = &e->option_result;
    k.count = e->option_count;
    k.option = true;
    k.snd_hover = e->option_snd_hover;
    k.snd_select = e->option_snd_select;
    return k;
}

NavKind buttons() {
    NavKind k;
    EngineObject* e = sys_engine();
    if (!e) return k;
    k.refused = global.cmd_visible == 1 || global.log_visible == 1 || rows(e->ds_button) == 0;
    k.table = e->ds_button;
    k.hover = &e->button_hover;
    k.select = &e->button_select;
    k.result = &e->button_result;
    k.count = e->button_count;
    return k;
}

NavKind log_buttons() {
    NavKind k;
    auto* l = dynamic_cast<LogObject*>(plat::self());
    if (!l) return k;
    // Log buttons belong to the running instance, so a call from any other object ends in the
    // refused default above.
    k.refused =
        global.cmd_visible == 1 || global.log_visible == 0 || rows(global.ds_log_button) == 0;
    k.table = global.ds_log_button;
    k.hover = &l->button_hover;
    k.select = &l->button_select;
    k.result = &l->button_result;
    k.count = l->button_count;
    return k;
}

Value row_sound(const NavKind& k, int row, bool select) {
    // Options share the block's sounds, so the row is not checked for them; for buttons a row
    // outside the table gives -1.
    if (k.option) return select ? k.snd_select : k.snd_hover;
    if (row < 0 || row >= rows(k.table)) return -1;
    return plat::grid_get(k.table, select ? button_snd_select : button_snd_hover, row);
}

void nav(const NavKind& k, double amount) {
    if (k.refused || !button_none(*k.select)) return;
    double target = 0;
    if (button_none(*k.hover)) {
        // From nothing hovered, +1 gives 0, the first row, and -1 stays -1, which wraps to the
        // last row below.
        target = amount > 0 ? amount - 1 : amount;
    } else {
        const int at = button_row_find(k.table, *k.hover);
        // If the hovered id has left the table, the amount itself is taken as the row.
        target = at >= 0 ? at + amount : amount;
    }
    // The kind's count follows its table; a count that lost track falls back to the table.
    const int count = k.count > 0 ? k.count : rows(k.table);
    // Floor makes the wrap work both ways: with 3 rows, 3 becomes 3 - 3 = 0 and -1 becomes -1 + 3
    // = 2.
    if (count > 0 && (target > count - 1 || target < 0))
        target -= count * std::floor(target / count);
    const int row = static_cast<int>(target);
    if (row >= 0 && row < rows(k.table)) {
        *k.hover = plat::grid_get(k.table, ent_id, row);
        // The newly hovered row starts its animation from frame 0.
        plat::grid_set(k.table, button_frame, row, 0);
    } else {
        *k.hover = -1;
    }
    button_play(row_sound(k, row, false));
}

void select(const NavKind& k, const Value* id) {
    if (k.refused) return;
    // One choice per option block; a button can be chosen again once its press has ended.
    if (!button_none(k.option ? *k.result : *k.select)) return;
    if (id) {
        // A named id is checked before the hover changes, so an unknown one leaves the state as it
        // was.
        if (button_row_find(k.table, *id) < 0) return;
        *k.hover = *id;
    }
    // Without an id there must be a hovered row to choose.
    if (button_none(*k.hover)) return;
    *k.select = *k.hover;
    *k.result = *k.hover;
    button_play(row_sound(k, button_row_find(k.table, *k.hover), true));
}

Value take(Value& result, double clear) {
    // Copied before the clear, because `result` refers to the object's own field.
    const Value r = result;
    if (clear != 0) result = -1;
    return r;
}

}  // namespace

void tavelo_option_nav(double amount) { nav(options(), amount); }
void tavelo_button_nav(double amount) { nav(buttons(), amount); }
void tavelo_log_button_nav(double amount) { nav(log_buttons(), amount); }

void tavelo_option_select() { select(options(), nullptr); }
void tavelo_option_select(const Value& id) { select(options(), &id); }
void tavelo_button_select() { select(buttons(), nullptr); }
void tavelo_button_select(const Value& id) { select(buttons(), &id); }
void tavelo_log_button_select() { select(log_buttons(), nullptr); }
void tavelo_log_button_select(const Value& id) { select(log_buttons(), &id); }

Value tavelo_get_button(double clear) {
    EngineObject* e = sys_engine();
    if (!e || sys_event_skip() == 1) return -1;
    return take(e->button_result, clear);
}

Value tavelo_get_log_button(double clear) {
    auto* l = dynamic_cast<LogObject*>(plat::self());
    return l ? take(l->button_result, clear) : Value(-1);
}

void tavelo_log_button_clear() {
    if (auto* l = dynamic_cast<LogObject*>(plat::self())) l->button_result = -1;
}
