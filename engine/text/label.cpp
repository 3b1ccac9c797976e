// The label operations: creates and replaces lay the label out whole (its first draw renders
// all of it) and complete on their transition or cross-fade alone; modifies and the destroy are
// the typed-row family of texts on the label table.
#include "engine/text/label.h"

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
#include "engine/text/dialogue.h"
#include "engine/text/style.h"
#include "engine/text/text_action.h"
#include "engine/text/text_modify.h"

using plat::Value;

namespace {

// Gives -1 when the label table does not exist or when the lookup answers with something other
// than a number, so callers need to test only for a negative row.
int find_row(const EngineObject& e, const Value& id) {
    if (!plat::grid_exists(e.ds_label)) return -1;
    const Value r = tavelo_get_index(id, tavelo_type_label);
    return r.is_number() ? r.as_int() : -1;
}

// A number as the text makes the label automatic: it shows the speakers' names.
bool is_auto(const Value& text) { return text.is_number(); }
// The number itself is never shown: a text argument of 5 gives the joined names held in
// text_label_auto, not "5". The text actions refresh that string when a line starts and when a
// destroy stores its table.
std::string label_text(const EngineObject& e, const Value& text) {
    return is_auto(text) ? e.text_label_auto : text.to_text();
}

// ---- Create ----

struct CreateArgs {
    // Filled by position from the braces in the tavelo_label_create forms, so a member added or
    // moved here must be matched in both of them.
    Value id, text;
    bool ext = false;
    double xorig = 0, yorig = 0, x = 0, y = 0, z = 0, scaling = value_none, linebreak = 0;
    Value font, colour, trans;
    double duration = 0, ease = 0;
    Value lang;
};

// Fills a newly appended row. The order matters: the fit comes after the layout, which gives the
// label its size, and the sort comes last.
void create_start(EngineObject& e, const CreateArgs& a) {
    const int r = sys_grid_append(e.ds_label);
    // Without a row there is nothing to wait for, so the action ends here instead of holding its
    // event.
    if (r < 0) {
        sys_action_term();
        return;
    }
    const TableRow row{e.ds_label, r};
    const std::string text = label_text(e, a.text);
    row.set(text_string, text);
    text_row_defaults(row);
    // The label's own text also goes in where a dialogue line passes its speaker, so remembered
    // styles are looked up by what the label shows. An automatic label showing "A / B" has a style
    // of its own, apart from "A" alone.
    text_row_layout(row, text, text, a.linebreak, a.font, a.colour);
    text_row_place(row, a.id, a.x, a.y, a.z);
    // The layout clears the automatic flag; the first draw renders the whole label.
    row.set(label_auto, is_auto(a.text) ? 1 : 0);
    row.set(text_redraw_count, 1);
    text_row_fit(row, a.ext ? a.xorig : 0, a.ext ? a.yorig : 0, a.ext ? a.scaling : value_none);
    sys_trans_init(row.table, r, a.trans, a.duration, 0);
    // Sorting can move the new row, so r and row must not be used after this call.
    sys_grid_sort_depth(e.ds_label);
}

// Runs in every step of the action: the row is found again by id, since other creates may have
// re-sorted the table.
void create(const CreateArgs& a) {
    const int r = text_action_row(a.lang, &EngineObject::ds_label, a.id,
                                  [&](EngineObject& e) { create_start(e, a); });
    if (r < 0) return;
    const TableRow row{sys_engine()->ds_label, r};
    // A transition that is already over returns before the end can be reported, so completion is
    // reported only in the step where sys_trans_perform brings the script to -1.
    if (row.num(ent_trans_script) == -1) return;
    sys_trans_perform(row.table, r, a.ease);
    if (row.num(ent_trans_script) == -1) sys_action_term();
}

// ---- Replace ----

struct ReplaceArgs {
    // Also filled by position. The plain form passes 0 for linebreak, which replace_start ignores
    // in favour of the row's own wrap width.
    Value id, text;
    bool ext = false;
    double xorig = 0, yorig = 0, scaling = value_none, linebreak = 0;
    Value font, colour;
    double duration = 0, ease = 1;
    Value lang;
};

// An automatic label takes the style remembered for the names it shows now wherever the
// replace keeps the label's own font or colours.
void take_names_style(EngineObject& e, const TableRow& row, const ReplaceArgs& a) {
    // The flag still describes the label as it was before this replace; replace_start writes the
    // new one after the layout.
    if (row.num(label_auto) != 1) return;
    const Value r = style_remembered;
    const TextStyle st =
        sys_text_style_resolve(row.table, row.row, e.text_label_auto, r, r, r, r, r, r, r);
    // Font and colours are decided separately: with font -1 and a colour given, only the font
    // comes from the remembered style. These writes must precede the layout, which is handed the
    // same "keep" arguments.
    if (a.font == Value(style_keep)) row.set(text_font, st.fnt);
    if (a.colour == Value(style_keep)) {
        // Relies on the four corner colour columns following one another from ent_col1.
        for (int i = 0; i < 4; ++i) row.set(ent_col1 + i, st.col[i]);
        row.set(text_shadow, st.shadow);
        row.set(text_outline, st.outline);
    }
}

// Reuses the existing row and leaves its depth alone, so no sort is needed and the row number
// stays good throughout.
void replace_start(EngineObject& e, const ReplaceArgs& a) {
    const int r = find_row(e, a.id);
    // A label that is not there ends the action at once, so the event does not wait for it.
    if (r < 0) {
        sys_action_term();
        return;
    }
    const TableRow row{e.ds_label, r};
    text_row_release_line(row);
    take_names_style(e, row, a);
    // Taken before the layout below, while the row still has the old line's measurements for the
    // ext form to ease from.
    if (a.ext) text_replace_record(row);
    const std::string text = label_text(e, a.text);
    row.set(text_string, text);
    text_row_layout(row, text, text, a.ext ? a.linebreak : row.num(text_linebreak), a.font,
                    a.colour);
    row.set(ent_fade_alpha, 0);
    row.set(label_auto, is_auto(a.text) ? 1 : 0);
    row.set(text_redraw_count, 1);
    row.set(ent_replace_timer, tween_timer_start(a.duration));
}

void replace(const ReplaceArgs& a) {
    const int r = text_action_row(a.lang, &EngineObject::ds_label, a.id,
                                  [&](EngineObject& e) { replace_start(e, a); });
    if (r < 0) return;
    const TableRow row{sys_engine()->ds_label, r};
    // Worked out again in each step from the row as it stands; the ext flag tells whether the
    // origin and scaling arguments count.
    const EntityReplaceTargets to = text_replace_targets(row, a.ext, a.xorig, a.yorig, a.scaling);
    // Only the step that returns tween_ended ends the action; the other steps just move the
    // cross-fade on.
    if (entity_replace_advance(row, to, true, a.duration, a.ease) == tween_ended)
        sys_action_term();
}

}  // namespace

void tavelo_label_create_ext(const Value& id, const Value& text, double xorig, double yorig,
                             double x, double y, double z, double scaling, double linebreak,
                             const Value& font, const Value& colour, const Value& trans,
                             double duration, double ease, const Value& lang) {
    create({id, text, true, xorig, yorig, x, y, z, scaling, linebreak, font, colour, trans,
            duration, ease, lang});
}

void tavelo_label_create(const Value& id, const Value& text, double x, double y, double z,
                         double linebreak, const Value& font, const Value& colour,
                         const Value& trans, double duration, const Value& tail1,
                         const Value& tail2) {
    // With the default of 0, a lone "en" gives ease 0 and tag "en", a lone 3 gives ease 3 and no
    // tag, and 3 with "en" sets both.
    const TextTail t = text_tail(tail1, tail2, 0);
    create({id, text, false, 0, 0, x, y, z, value_none, linebreak, font, colour, trans, duration,
            t.ease, t.lang});
}

void tavelo_label_replace_ext(const Value& id, const Value& text, double xorig, double yorig,
                              double scaling, double linebreak, const Value& font,
                              const Value& colour, double duration, double ease,
                              const Value& lang) {
    // The duration goes through text_duration before it is stored, so the timer's start and each
    // later advance work with the same value.
    replace({id, text, true, xorig, yorig, scaling, linebreak, font, colour,
             text_duration(duration), ease, lang});
}

void tavelo_label_replace(const Value& id, const Value& text, const Value& font,
                          const Value& colour, double duration, const Value& tail1,
                          const Value& tail2) {
    const TextTail t = text_tail(tail1, tail2, 1);
    replace({id, text, false, 0, 0, value_none, 0, font, colour, text_duration(duration), t.ease,
             t.lang});
}

void tavelo_label_modify_ext(const Value& id, double x, double y, double z, double xscale,
                             double yscale, double rot, const Value& col1, const Value& col2,
                             const Value& col3, const Value& col4, const Value& shadow,
                             const Value& outline, double alpha, double duration, double ease) {
    // The leading true picks the label table in the modify code shared with texts. The inner
    // braces hold the four corner colours in order, followed by shadow and outline.
    typed_modify_ext(true, id, x, y, z, xscale, yscale, rot,
                     {{col1, col2, col3, col4}, shadow, outline}, alpha, duration, ease);
}

void tavelo_label_modify_style(const Value& id, const Value& col1, const Value& col2,
                               const Value& col3, const Value& col4, const Value& shadow,
                               const Value& outline, double alpha, double duration, double ease) {
    typed_modify_style(true, id, {{col1, col2, col3, col4}, shadow, outline}, alpha, duration,
                       ease);
}

void tavelo_label_modify_pos(const Value& id, double x, double y, double z, double scale,
                             double rot, double duration, double ease) {
    typed_modify_pos(true, id, x, y, z, scale, rot, duration, ease);
}

void tavelo_label_modify_direct(const Value& id, double x, double y, double z, double xscale,
                                double yscale, double rot) {
    typed_modify_direct(true, id, x, y, z, xscale, yscale, rot);
}

// Unlike the text destroy, this leaves text_label_auto alone and passes no leaving callback: the
// names come from the texts, and a label has no speaker to silence. The lambda stores the table
// handle it is given back in ds_label.
void tavelo_label_destroy(const Value& id, const Value& trans, double duration, double ease) {
    entity_destroy(entity_pick(&EngineObject::ds_label, tavelo_type_label, id), trans, duration,
                   ease, text_row_release,
                   [](EngineObject& eo, plat::Handle t) { eo.ds_label = t; });
}
