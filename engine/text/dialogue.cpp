// The dialogue-text actions. Every action finds its row again by id in every step (creates
// re-sort the table by depth), and a create or replace follows its line through the same
// stages: laid out (text_done 0) -> typing (the renderer) -> typed -> completed (text_done 1,
// reported once). The continue input is used up by a line that is not ready, so the first
// continue completes the typing on screen and the second moves on.
#include "engine/text/dialogue.h"

#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/queries.h"
#include "engine/core/scaling.h"
#include "engine/core/utilities.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "engine/entity/speech.h"
#include "engine/text/layout.h"
#include "engine/text/text_action.h"

using plat::Value;

TextTail text_tail(const Value& tail1, const Value& tail2, double ease_default) {
    TextTail out;
    out.ease = ease_default;
    if (tail2.is_undefined()) {
        if (tail1.is_text())
            out.lang = tail1;
        else if (tail1.is_number())
            out.ease = tail1.num();
        return out;
    }
    if (tail1.is_number()) out.ease = tail1.num();
    out.lang = tail2;
    return out;
}

namespace {

// The row of the id, or -1.
int find_row(const EngineObject& e, const Value& id) {
    // The table's own lookup, which leaves the waiting layouts waiting.
    return plat::grid_exists(e.ds_text) ? plat::grid_find_row(e.ds_text, ent_id, id) : -1;
}

// The new speaker's flags on, the backlog record, the auto wait restarted: the end of a create
// or replace's start.
void line_started(EngineObject& e, const TableRow& row) {
    e.text_label_auto = sys_text_get_label();
    sys_anim_speech(row.get(ent_name), 1, 1);
    if (!sys_event_skip()) text_stage_line(row);
    global.text_auto_current = 0;
}

// Completion of a line and the continue input (both forms): the event skip finishes the line
// at once; otherwise, once the player asked to go on (or in auto mode), a line that is typed
// and whose transition or cross-fade is over completes, and one that is not uses the continue
// input up.
void line_complete(EngineObject& e, const TableRow& row, bool motion_over) {
    if (row.num(text_done) != 0) return;
    if (sys_event_skip()) {
        // A line whose layout waits is typed out when it is laid out (text_row_settle).
        row.set(text_char_index, row.get(text_char_count));
        row.set(text_redraw_count, row.get(text_char_count));
        sys_anim_speech(row.get(ent_name), 0);
        row.set(text_done, 1);
        sys_action_term();
        return;
    }
    if (e.text_continue != 1 && global.text_auto != 1) return;
    text_row_settle(row);
    if (row.num(text_char_index) >= row.num(text_char_count) && motion_over) {
        row.set(text_done, 1);
        sys_action_term();
    } else {
        e.text_continue = 0;
    }
}

// ---- Create ----

struct CreateArgs {
    Value id, name, text;
    bool ext = false;
    double xorig = 0, yorig = 0, x = 0, y = 0, z = 0, scaling = value_none, linebreak = 0;
    Value font, colour, trans;
    double duration = 0, ease = 0;
    Value lang;
};

void create_start(EngineObject& e, const CreateArgs& a) {
    const int r = sys_grid_append(e.ds_text);
    if (r < 0) {
        sys_action_term();
        return;
    }
    const TableRow row{e.ds_text, r};
    const std::string speaker = text_speaker(a.text, a.name);
    text_row_defaults(row);
    row.set(ent_name, speaker);
    text_row_layout(row, a.text.is_text() ? a.text.text() : a.text.to_text(), speaker,
                    a.linebreak, a.font, a.colour);
    const bool below = a.x == text_pos_below || a.y == text_pos_below;
    text_row_place(row, a.id, below ? e.text_xprevious : a.x, below ? e.text_yprevious : a.y,
                   a.z);
    // The new row counts in the names in the last place: the table is sorted only below.
    e.text_xprevious = row.num(ent_x);
    e.text_yprevious = row.num(ent_y) + row.num(ent_height);
    if (a.ext)
        text_row_fit(row, a.xorig, a.yorig, a.scaling);
    else
        text_row_fit(row, 0, 0, value_none);
    sys_trans_init(row.table, r, a.trans, a.duration, 0);
    line_started(e, row);
    sys_grid_sort_depth(e.ds_text);
}

void create(const CreateArgs& a) {
    const int r = text_action_row(a.lang, &EngineObject::ds_text, a.id,
                                  [&](EngineObject& e) { create_start(e, a); });
    if (r < 0) return;
    EngineObject* e = sys_engine();
    const TableRow row{e->ds_text, r};
    // The transition test comes first: a text completes on the step after its transition ended.
    line_complete(*e, row, row.num(ent_trans_script) == -1);
    if (row.num(ent_trans_script) != -1) sys_trans_perform(row.table, r, a.ease);
}

// ---- Replace ----

struct ReplaceArgs {
    Value id, name, text;
    bool ext = false;
    double xorig = 0, yorig = 0, scaling = value_none, linebreak = 0;
    Value font, colour;
    double duration = 0, ease = 1;
    Value lang;
};

void replace_start(EngineObject& e, const ReplaceArgs& a) {
    const int r = find_row(e, a.id);
    if (r < 0) {
        sys_action_term();
        return;
    }
    const TableRow row{e.ds_text, r};
    sys_anim_speech(row.get(ent_name), 0, 0);
    text_row_release_line(row);
    if (a.ext) text_replace_record(row);
    const std::string speaker = text_speaker(a.text, a.name, row.get(ent_name));
    const std::string text = a.text.is_text() ? a.text.text() : a.text.to_text();
    const double linebreak = a.ext ? a.linebreak : row.num(text_linebreak);
    // A line an event skip passes is laid out only when something reads it; the ext forms
    // measure the new surface at once for their origin and fit.
    if (sys_event_skip() && !a.ext && sys_text_settle_hook && sys_text_layout_defers())
        text_row_layout_deferred(e, row, text, speaker, linebreak, a.font, a.colour);
    else
        text_row_layout(row, text, speaker, linebreak, a.font, a.colour);
    row.set(ent_fade_alpha, 0);
    row.set(ent_name, speaker);
    row.set(ent_replace_timer, tween_timer_start(a.duration));
    line_started(e, row);
}

void replace(const ReplaceArgs& a) {
    const int r = text_action_row(a.lang, &EngineObject::ds_text, a.id,
                                  [&](EngineObject& e) { replace_start(e, a); });
    if (r < 0) return;
    EngineObject* e = sys_engine();
    const TableRow row{e->ds_text, r};
    const double timer = row.num(ent_replace_timer);
    line_complete(*e, row, timer >= 0 && timer >= a.duration);
    entity_replace_advance(row, text_replace_targets(row, a.ext, a.xorig, a.yorig, a.scaling),
                           true, a.duration, a.ease);
}

// ---- Destroy ----

// The speaker stops talking and speaking as the text leaves, unless a voice line still plays
// for them.
void text_leaves(const TableRow& row) {
    const Value& name = row.get(ent_name);
    if (!tavelo_exists(name, tavelo_type_audio)) sys_anim_speech(name, 0, 0);
    entity_destroy_grid(row, text_links);
}

}  // namespace

void tavelo_text_create_ext(const Value& id, const Value& name, const Value& text, double xorig,
                            double yorig, double x, double y, double z, double scaling,
                            double linebreak, const Value& font, const Value& colour,
                            const Value& trans, double duration, double ease, const Value& lang) {
    create({id, name, text, true, xorig, yorig, x, y, z, scaling, linebreak, font, colour, trans,
            duration, ease, lang});
}

void tavelo_text_create(const Value& id, const Value& name, const Value& text, double x,
                        double y, double z, double linebreak, const Value& font,
                        const Value& colour, const Value& trans, double duration,
                        const Value& tail1, const Value& tail2) {
    const TextTail t = text_tail(tail1, tail2, 0);
    create({id, name, text, false, 0, 0, x, y, z, value_none, linebreak, font, colour, trans,
            duration, t.ease, t.lang});
}

void tavelo_text_replace_ext(const Value& id, const Value& name, const Value& text, double xorig,
                             double yorig, double scaling, double linebreak, const Value& font,
                             const Value& colour, double duration, double ease,
                             const Value& lang) {
    replace({id, name, text, true, xorig, yorig, scaling, linebreak, font, colour,
             text_duration(duration), ease, lang});
}

void tavelo_text_replace(const Value& id, const Value& name, const Value& text,
                         const Value& font, const Value& colour, double duration,
                         const Value& tail1, const Value& tail2) {
    const TextTail t = text_tail(tail1, tail2, 1);
    replace({id, name, text, false, 0, 0, value_none, 0, font, colour, text_duration(duration),
             t.ease, t.lang});
}

void tavelo_text_destroy(const Value& id, const Value& trans, double duration, double ease) {
    entity_destroy(
        entity_pick(&EngineObject::ds_text, tavelo_type_text, id), trans, duration, ease,
        text_row_release,
        [](EngineObject& eo, plat::Handle t) {
            eo.ds_text = t;
            eo.text_label_auto = sys_text_get_label();
        },
        text_leaves);
}
