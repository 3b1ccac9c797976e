// The option block action, the numbering of its option steps, the result query, and the option
// creators with their per-step part (entry, the rest during the exit delay, the exit and the
// backlog line).
#include "engine/interaction/option_block.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/jumps.h"
#include "engine/core/log_queue.h"
#include "engine/core/utilities.h"
#include "engine/core/backlog_store.h"
#include "engine/interaction/button_rows.h"
#include "engine/motion/transition.h"
#include "platform/containers.h"

namespace {

using plat::Value;

// A missing table counts as empty, so callers need no check of their own.
int option_rows(const EngineObject& e) {
    return plat::grid_exists(e.ds_option) ? plat::grid_height(e.ds_option) : 0;
}

// Only a text tag can differ; a value of another type lets the block run in every language.
bool lang_differs(const Value& lang) {
    return lang.is_text() && lang != global.tavelo_lang_text;
}

// The values a block passed by an event skip leaves: nothing shown, nothing chosen; the rows
// (none in the usual case) go with their caption surfaces.
void block_skip_reset(EngineObject& e) {
    e.option_id = -1;
    e.option_count = 0;
    e.option_current = 0;
    // With option_exit at 1 sys_option_init answers 0 and tavelo_get_option answers -1, so neither
    // creators nor result tests act on a skipped block.
    e.option_exit = 1;
    e.option_pause = 0;
    e.option_hover = -1;
    e.option_select = -1;
    e.option_result = -1;
    e.option_snd_hover = -1;
    e.option_snd_select = -1;
    e.option_x = 0;
    e.option_y = 0;
    if (plat::grid_exists(e.ds_option)) {
        for (int r = 0; r < plat::grid_height(e.ds_option); ++r)
            button_free_caption({e.ds_option, r});
        // The table is replaced by an empty one of the same width, since the row code relies on
        // its columns. The captions are freed first, as their rows vanish with the old table.
        const int w = plat::grid_width(e.ds_option);
        plat::grid_destroy(e.ds_option);
        e.ds_option = plat::grid_create(w, 0);
    }
}

void block_start(EngineObject& e, double entry_delay, double exit_delay, int snd_hover,
                 int snd_select) {
    global.text_visible = 1;
    e.option_count = 0;
    e.option_current = 0;
    e.option_exit = 1;
    e.option_hover = -1;
    e.option_select = -1;
    e.option_result = -1;
    // One counter holds both delays. With 0.5 and 0.5 it starts at 1.0, runs to 0.5, waits there
    // for a choice, then runs to 0. The minimum of 0.01 keeps it above the exit delay even with no
    // entry delay; otherwise block_countdown would never set option_exit to 0 and no option could
    // be made.
    e.option_pause = std::max(0.01, entry_delay) + exit_delay;
    e.option_snd_hover = snd_hover;
    e.option_snd_select = snd_select;

    // A read-skip requested in an earlier event stops here: the player is to see the choice.
    if (sys_read_skip() == 1 && e.event_skip_src < e.event_current) {
        // This must happen within the start step: tavelo_option tests the event skip right after
        // block_start and would otherwise reset the block.
        sys_action_skip(0);
        sys_event_skip(-1);
        sys_read_skip(0);
        e.action_skip_active = 0;
        e.event_current = e.event_id;
        e.text_continue = 0;
        sys_queue_destroy("log");
        sys_read_mark(e, e.event_id);
    }
}

// option_result is left alone, because tavelo_get_option reads it once the block has ended.
// Callers have option_count at 0 before this.
void block_end(EngineObject& e) {
    e.option_pause = 0;
    e.option_hover = -1;
    e.option_select = -1;
    e.option_snd_hover = -1;
    e.option_snd_select = -1;
    sys_action_term();
}

// Before a choice this runs the entry part of option_pause down; after one it runs the exit part
// down and then watches for the last row to go.
void block_countdown(EngineObject& e, double exit_delay) {
    if (e.option_result == Value(-1)) {
        if (e.option_pause > exit_delay) {
            e.option_pause -= e.action_delta;
            if (e.option_pause <= exit_delay) {
                // Clamped so that a long step takes nothing from the exit delay: with an exit
                // delay of 0.5, a step of 0.2 from 0.6 gives 0.5, not 0.4.
                e.option_pause = exit_delay;
                e.option_exit = 0;
            }
        }
        return;
    }
    if (e.option_pause > 0) e.option_pause = std::max(0.0, e.option_pause - e.action_delta);
    // The rows are counted before this step's creators run, so a last option removed by them is
    // noticed in the next step. Once the count is 0 this test fails, and the block is not ended
    // twice.
    if (e.option_pause == 0 && e.option_count > 0) {
        e.option_count = option_rows(e);
        if (e.option_count == 0) block_end(e);
    }
}

}  // namespace

bool tavelo_option(double x, double y, double entry_delay, double exit_delay, int snd_hover,
                   int snd_select, const Value& lang) {
    EngineObject* e = sys_engine();
    if (!e) return false;
    // Restarts the numbering each step, so the first creator called gets 0 from sys_option_init.
    e->option_id = -1;
    const int a = sys_action_init();
    if (a == action_idle) return false;
    if (a == action_start) {
        if (lang_differs(lang)) {
            sys_action_term();
            return false;
        }
        block_start(*e, entry_delay, exit_delay, snd_hover, snd_select);
    } else if (e->action_done.count(e->action_id) && e->option_pause <= 0 && option_rows(*e) == 0) {
        // Passed by its language, skipped, or ended: nothing more to do or hold.
        return false;
    }
    // The entry delay ran out in an earlier step and no option was made (or every one went):
    // nothing can be chosen, so the block ends instead of holding its event.
    if (e->option_exit == 0 && button_none(e->option_result) && option_rows(*e) == 0) {
        // Tested before the countdown, because the step in which the entry delay ends has no rows
        // yet either: its creators run only after this function returns.
        e->option_count = 0;
        block_end(*e);
        return true;
    }
    // Both are over in the step that ends the block, so event_exit is not raised again there.
    const bool shown = option_rows(*e) > 0 || e->option_pause > 0;
    // While paused the countdown stops, but the actions after the block stay held.
    if (global.tavelo_pause == 1) {
        if (shown) e->event_exit = 1;
        return false;
    }
    if (sys_event_skip() == 1) {
        e->event_exit = 0;
        sys_action_skip(1);
        block_skip_reset(*e);
        sys_action_term();
        return false;
    }
    if (shown) {
        sys_action_skip(0);
        e->event_exit = 1;
        e->option_x = x;
        e->option_y = y;
    }
    block_countdown(*e, exit_delay);
    return true;
}

// option_current is the number of options made so far. With three creators, the first open step
// matches 0, 1 and 2 and answers 1 each time; from then on option_current is 3 and each gets -1.
// Creators must therefore be called in the same order every step: one inserted earlier would shift
// the numbers of those after it.
int sys_option_init() {
    EngineObject* e = sys_engine();
    if (!e) return 0;
    e->option_id += 1;
    if (e->option_exit == 1) return 0;
    if (e->option_current == e->option_id) {
        e->option_current += 1;
        return 1;
    }
    return -1;
}

Value tavelo_get_option(double clear) {
    EngineObject* e = sys_engine();
    if (!e || sys_event_skip() == 1) return -1;
    // option_count still holds its old value in the step that removes the last row, so the id is
    // given out only in the step that ends the block.
    if (e->option_count > 0 || e->option_exit == 1 || e->option_pause > 0) return -1;
    const Value result = e->option_result;
    // Copied before clearing, so the id is answered once; a second call with the default argument
    // gives -1.
    if (clear != 0) e->option_result = -1;
    return result;
}

void tavelo_option_clear() {
    EngineObject* e = sys_engine();
    if (!e || option_rows(*e) > 0 || e->option_pause > 0) return;
    e->option_result = -1;
}

// ---- Option creators ----

namespace {

// The option's backlog line: its number, the mark of the chosen one and its caption, in the
// caption colour (the select colour for the chosen option of a transformed form).
void stage_line(const EngineObject& e, const TableRow& row, bool transformed) {
    const bool chosen = e.option_result == row.get(ent_id);
    std::string text = "   " + std::to_string(row.get(option_number).as_int()) + ") ";
    if (chosen) text += "(*) ";
    text += row.get(button_text).to_text();
    const Value c = (transformed && chosen) ? row.get(ent_select_col) : row.get(ent_idle_col);
    sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, text, "", row.get(button_font), c, c,
                      c, c, value_none, value_none, 0);
}

// One option step: makes the option when its block lets it, then carries it through its entry,
// its rest and, once chosen (or skipped) and the exit delay is over, its exit and removal.
void option_step(const ButtonSpec& s, const Value& trans_in, const Value& trans_out,
                 double duration) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_option_init();
    if (a == 0) return;
    if (a == 1) {
        const int r = button_row_append(e->ds_option, s, e->room_delta);
        if (r < 0) return;
        e->option_count = plat::grid_height(e->ds_option);
        // The new row is last before the sort, so r + 1 is its place in creation order. The stored
        // number stays with the option when the depth sort moves its row.
        plat::grid_set(e->ds_option, option_number, r, r + 1);
        sys_trans_init(e->ds_option, r, trans_in, duration, 0);
        sys_grid_sort_depth(e->ds_option);
    }
    if (global.tavelo_pause == 1) return;
    // Found again by id each step, since sorting and the removal of other options move rows. No
    // row means this option has already left.
    const int r = button_row_find(e->ds_option, s.id);
    if (r < 0) return;
    const TableRow row{e->ds_option, r};
    // True when any option was chosen, not just this one, so all of them leave together.
    const bool chosen = e->option_result != Value(-1);
    if (!chosen && row.num(ent_trans_script) != -1) sys_trans_perform(row.table, r, s.ease);
    if (!(chosen || sys_event_skip() == 1) || e->option_pause > 0) return;
    // Starts the exit once; on later steps the reverse mark keeps it from starting over.
    if (row.num(ent_trans_reverse) == 0) sys_trans_init(row.table, r, trans_out, duration, 1);
    if (row.num(ent_trans_script) == -1) return;
    sys_trans_perform(row.table, r, s.ease);
    // A script of -1 after the perform call means the exit has just ended, and only then is the
    // option removed.
    if (row.num(ent_trans_script) != -1) return;
    // Reads the number, caption and colours from the row, so it comes before the row is deleted. A
    // skipped option leaves no line.
    if (sys_event_skip() == 0) stage_line(*e, row, s.transformed);
    button_free_caption(row);
    e->ds_option = sys_grid_delete(e->ds_option, r);
}

}  // namespace

void tavelo_option_create(const Value& id, const std::string& caption, int sprite,
                          int sprite_hover, int sprite_select, double x, double y, double z,
                          int font, double colour, const Value& trans, double duration,
                          double ease) {
    // The spec is rebuilt every step, but its caption, sprites and position count only when the
    // row is made. Later steps use its id, ease and transformed mark, along with the transition
    // and duration passed then.
    option_step(button_spec_tail(button_spec_plain(id, caption, sprite, sprite_hover, sprite_select,
                                                   x, y, z, font, colour),
                                 ease),
                trans, trans, duration);
}

void tavelo_option_create_transformed(const Value& id, const std::string& caption, int sprite,
                                      int sprite_hover, int sprite_select, double x, double y,
                                      double z, int font, double colour, double hover_x,
                                      double hover_y, double hover_scale, double hover_col,
                                      double select_x, double select_y, double select_scale,
                                      double select_col, double state_duration,
                                      const Value& trans, double duration, double ease) {
    option_step(button_spec_tail(button_spec_transformed(
                                     id, caption, sprite, sprite_hover, sprite_select, x, y, z,
                                     font, colour, hover_x, hover_y, hover_scale, hover_col,
                                     select_x, select_y, select_scale, select_col, state_duration),
                                 ease),
                trans, trans, duration);
}

void tavelo_option_create_ext(const Value& id, const std::string& caption, int sprite,
                              int sprite_hover, int sprite_select, double xorig, double yorig,
                              double x, double y, double z, double text_x, double text_y,
                              double scaling, int font, double colour, const Value& trans_in,
                              const Value& trans_out, double duration, double ease) {
    // No sounds are passed here, unlike for log buttons: options share the pair that block_start
    // stores for the block.
    option_step(
        button_spec_tail(button_spec_ext(id, caption, sprite, sprite_hover, sprite_select, xorig,
                                         yorig, x, y, z, text_x, text_y, scaling, font, colour),
                         ease),
        trans_in, trans_out, duration);
}

void tavelo_option_create_ext_transformed(
    const Value& id, const std::string& caption, int sprite, int sprite_hover, int sprite_select,
    double xorig, double yorig, double x, double y, double z, double text_x, double text_y,
    double scaling, int font, double colour, double hover_x, double hover_y, double hover_xscale,
    double hover_yscale, double hover_col, double select_x, double select_y,
    double select_xscale, double select_yscale, double select_col, double state_duration,
    const Value& trans_in, const Value& trans_out, double duration, double ease) {
    // state_duration goes into the spec for the hover and select tween, while duration times the
    // entry and exit.
    option_step(
        button_spec_tail(button_spec_ext_transformed(
                             id, caption, sprite, sprite_hover, sprite_select, xorig, yorig, x, y,
                             z, text_x, text_y, scaling, font, colour, hover_x, hover_y,
                             hover_xscale, hover_yscale, hover_col, select_x, select_y,
                             select_xscale, select_yscale, select_col, state_duration),
                         ease),
        trans_in, trans_out, duration);
}
