// The modify family of texts and labels on the entity kit's modify: the kit tweens position,
// scales, rotation, colours and alpha; the typed rows add the resolution of style codes in
// every step, the shadow and outline tween, the retyping of the typed glyphs and, for texts,
// the backlog restyle.
#include "engine/text/text_modify.h"

#include <string>

#include "engine/core/columns.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/style.h"
#include "engine/text/text_action.h"

using plat::Value;

namespace {

EntityPick pick(bool labels, const Value& id) {
    return labels ? entity_pick(&EngineObject::ds_label, tavelo_type_label, id)
                  : entity_pick(&EngineObject::ds_text, tavelo_type_text, id);
}

// The key a row's style is remembered under: a text's speaker; a label's text, or the names an
// automatic label shows.
std::string style_key(bool labels, const EngineObject& e, const TableRow& row) {
    if (!labels) return row.get(ent_name).to_text();
    return row.num(label_auto) == 1 ? e.text_label_auto : row.get(text_source).to_text();
}

// The shadow or outline of a step: from none it fades in from black; to none it goes at once.
Value edge_step(const Value& start, const Value& target, bool end, double t) {
    if (end || (target.is_number() && target.num() == value_none)) return target;
    const Value from = start.is_number() && start.num() == value_none ? Value(colour_black) : start;
    return colour_mix(from, target, t);
}

// What the typed rows add to the kit's style modify. The resolved shadow and outline of a row
// pass from `resolve` to `after` of the same row through `edges`.
struct StyleKind {
    Value shadow, outline;
    Value edges[2];
};

EntityModifyKind style_kind(bool labels, StyleKind& sk) {
    EntityModifyKind k;
    k.base_colours = false;
    k.start = [](const TableRow& row) {
        row.set(text_start_shadow, row.get(text_shadow));
        row.set(text_start_outline, row.get(text_outline));
    };
    k.resolve = [labels, &sk](const TableRow& row, Value col[4]) {
        EngineObject* e = sys_engine();
        // A completed modify changes nothing more, the style memory included.
        if (!e || text_action_completed(*e)) return;
        const TextStyle st = sys_text_style_resolve(row.table, row.row, style_key(labels, *e, row),
                                                    style_keep, col[0], col[1], col[2], col[3],
                                                    sk.shadow, sk.outline);
        for (int i = 0; i < 4; ++i) col[i] = st.col[i];
        sk.edges[0] = st.shadow;
        sk.edges[1] = st.outline;
    };
    k.after = [labels, &sk](const TableRow& row, const TweenStep& s, const Value col[4]) {
        const bool end = s.state == tween_ended;
        row.set(text_shadow, edge_step(row.get(text_start_shadow), sk.edges[0], end, s.t));
        row.set(text_outline, edge_step(row.get(text_start_outline), sk.edges[1], end, s.t));
        // The typed glyphs are typed again in the style of this step (a label: all of it).
        row.set(text_redraw_count, labels ? Value(1) : row.get(text_char_index));
        if (end && !labels && !sys_event_skip())
            text_stage_restyle(row, col, sk.edges[0], sk.edges[1]);
    };
    return k;
}

}  // namespace

void typed_modify_ext(bool labels, const Value& id, double x, double y, double z, double xscale,
                      double yscale, double rot, const TypedStyle& st, double alpha,
                      double duration, double ease) {
    StyleKind sk{st.shadow, st.outline, {}};
    entity_modify_ext(pick(labels, id), x, y, z, xscale, yscale, rot, st.col[0], st.col[1],
                      st.col[2], st.col[3], alpha, text_duration(duration), ease,
                      style_kind(labels, sk));
}

void typed_modify_style(bool labels, const Value& id, const TypedStyle& st, double alpha,
                        double duration, double ease) {
    StyleKind sk{st.shadow, st.outline, {}};
    entity_modify_style(pick(labels, id), st.col[0], st.col[1], st.col[2], st.col[3], alpha,
                        text_duration(duration), ease, style_kind(labels, sk));
}

void typed_modify_pos(bool labels, const Value& id, double x, double y, double z, double scale,
                      double rot, double duration, double ease) {
    entity_modify_pos(pick(labels, id), x, y, z, scale, rot, text_duration(duration), ease);
}

void typed_modify_direct(bool labels, const Value& id, double x, double y, double z,
                         double xscale, double yscale, double rot) {
    entity_modify_direct(pick(labels, id), x, y, z, xscale, yscale, rot);
}

void tavelo_text_modify_ext(const Value& id, double x, double y, double z, double xscale,
                            double yscale, double rot, const Value& col1, const Value& col2,
                            const Value& col3, const Value& col4, const Value& shadow,
                            const Value& outline, double alpha, double duration, double ease) {
    typed_modify_ext(false, id, x, y, z, xscale, yscale, rot,
                     {{col1, col2, col3, col4}, shadow, outline}, alpha, duration, ease);
}

void tavelo_text_modify_style(const Value& id, const Value& col1, const Value& col2,
                              const Value& col3, const Value& col4, const Value& shadow,
                              const Value& outline, double alpha, double duration, double ease) {
    typed_modify_style(false, id, {{col1, col2, col3, col4}, shadow, outline}, alpha, duration,
                       ease);
}

void tavelo_text_modify_pos(const Value& id, double x, double y, double z, double scale,
                            double rot, double duration, double ease) {
    typed_modify_pos(false, id, x, y, z, scale, rot, duration, ease);
}

void tavelo_text_modify_direct(const Value& id, double x, double y, double z, double xscale,
                               double yscale, double rot) {
    typed_modify_direct(false, id, x, y, z, xscale, yscale, rot);
}
