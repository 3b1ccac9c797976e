// The text renderers and the pipeline they share with the label renderers.
//
// A row's text surface holds the glyphs the typewriter has typed; the renderer tints the whole
// surface with the animation's corner colours (white at rest) and places it on the text layer
// without the camera. A surface the platform lost is laid out again from the kept source and
// the typed part retyped at once.
#include "engine/text/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/entity/entity_ops.h"
#include "engine/entity/placement.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"
#include "engine/text/renderers.h"
#include "engine/text/typewriter.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/shader.h"

StagePlacement text_layer_place(const EngineObject& e, const TableRow& row, double bx, double by,
                                const StageAnim& anim) {
    StagePlacement p;
    p.xscale =
        row.num(ent_xscale) * row.num(ent_trans_xscale) * row.num(ent_offset_xscale) * anim.xscale;
    p.yscale =
        row.num(ent_yscale) * row.num(ent_trans_yscale) * row.num(ent_offset_yscale) * anim.yscale;
    p.rot = row.num(ent_rot) + row.num(ent_trans_rot) + anim.rot;
    const StagePoint o =
        stage_rot(row.num(ent_xorig) * p.xscale, row.num(ent_yorig) * p.yscale, p.rot);
    p.x = e.room_xoffset - o.x + bx + anim.x;
    p.y = e.room_yoffset - o.y + by + anim.y;
    return p;
}

namespace {

using plat::Value;


struct Tint {
    int c[4];
};

void draw_general(int surf, double left, double top, double w, double h, double x, double y,
                  double xs, double ys, double rot, const Tint& c, double alpha) {
    plat::draw_surface_general(surf, left, top, w, h, x, y, xs, ys, rot, c.c[0], c.c[1], c.c[2],
                               c.c[3], alpha);
}

// Hover and click of the row's link segments, the surface's top-left corner at (x, y); a click
// performs the segment's event and ends the row's links for this frame.
void links(EngineObject& e, const TableRow& row, int surf, double x, double y,
           const StagePlacement& p, double highlight, bool legacy) {
    const Value& lv = row.get(text_links);
    if (!lv.is_number() || !plat::grid_exists(lv.as_int())) return;
    const int table = lv.as_int();
    const bool debug = global.debug_visible == 1 && global.debug_helpers == 1;
    const bool can_hover = global.text_visible == 1 && global.tavelo_pause == 0;
    for (int s = 0; s < plat::grid_height(table); ++s) {
        const double lx = plat::grid_get(table, link_x, s).num();
        const double ly = plat::grid_get(table, link_y, s).num();
        const double lw = plat::grid_get(table, link_width, s).num();
        const double lh = plat::grid_get(table, link_height, s).num();
        const double rx = x + lx * p.xscale, ry = y + ly * p.yscale;
        const double rw = lw * p.xscale, rh = lh * p.yscale;
        if (debug) {
            plat::draw_set_colour(16711935);
            plat::draw_rectangle(rx + 1, ry + 1, rx + rw - 1, ry + rh - 1, true);
            plat::draw_set_colour(colour_white);
        }
        if (!can_hover || mouse_region(rx, ry, rw, rh) != 1) continue;
        e.mouse_hover = 1;
        if (!legacy && highlight == 1 && surf > 0) {
            plat::gpu_set_blendmode(plat::bm_add);
            plat::draw_surface_general(surf, lx, ly, lw, lh, rx, ry, p.xscale, p.yscale, 0,
                                       8421504, 8421504, 8421504, 8421504, 1);
            plat::gpu_set_blendmode(plat::bm_normal);
        }
        if (plat::pointer_released(plat::pointer_left, 0)) {
            const int kind = plat::grid_get(table, link_event_kind, s).as_int();
            const int number = plat::grid_get(table, link_event_number, s).as_int();
            markup_perform_event(kind, number);
            return;
        }
    }
}

}  // namespace

namespace {

// The row of the table whose text surface is `surf` (surface handles are never reused), or -1.
int row_of_surface(plat::Handle t, int surf) {
    for (int r = 0; r < plat::grid_height(t); ++r)
        if (plat::grid_get(t, text_surf, r) == Value(surf)) return r;
    return -1;
}

// One row's turn: rebuild, typing, motion, draw and links. Answers the text surface of the row
// it handled, -1 when it handled none.
int draw_row(EngineObject* e, plat::Handle t, int r, const TextRowKind& kind, double highlight,
             bool legacy) {
    if (kind.prepare) kind.prepare(*e, TableRow{t, r});
    int surf = -1;
    if (!stage_surface_cell(TableRow{t, r}, text_surf, surf)) {
        if (!kind.rebuild || !kind.rebuild(*e, TableRow{t, r}) ||
            !stage_surface_cell(TableRow{t, r}, text_surf, surf))
            return -1;
    }

    const unsigned long events = markup_events_performed();
    sys_text_perform(t, r);
    if (markup_events_performed() != events) {
        // An event tag ran: the row may have moved, been laid out anew or been removed.
        if (!plat::grid_exists(t)) return -1;
        r = row_of_surface(t, surf);
        if (r < 0) return -1;
    }
    const TableRow row{t, r};

    const auto [left, top, width, height] = stage_rect_of(row);
    const StageAnim anim = stage_anim_step(row);
    Tint c;
    for (int k = 0; k < 4; ++k) c.c[k] = colour_bits(row.get(ent_anim_col1 + k));
    const int shader = stage_motion_step(row, legacy);

    const StagePlacement p = text_layer_place(*e, row, row.num(ent_x) + row.num(ent_trans_x),
                                              row.num(ent_y) + row.num(ent_trans_y), anim);
    stage_write_drawn(row, p, left, top, width, height);
    const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);

    const StageFade alphas = stage_fade_alphas(row, anim.alpha, global.text_alpha);
    const double text_a = alphas.image, fade_a = alphas.fade;
    int fade = -1;
    const bool have_fade = stage_surface_cell(row, ent_fade_surf, fade);
    const bool deformed = !legacy && row.num(ent_def_script) != motion_idle;

    if (!deformed) {
        if (width > 0 && height > 0)
            draw_general(surf, left, top, width, height, dx, dy, p.xscale, p.yscale, p.rot, c,
                         text_a);
        if (have_fade)
            draw_general(fade, 0, 0, plat::surface_get_width(fade),
                         plat::surface_get_height(fade), dx, dy, p.xscale, p.yscale, p.rot, c,
                         fade_a);
    } else {
        text_layer_mesh_draw(*e, row, ent_def_surf, shader, plat::surface_get_width(surf),
                  plat::surface_get_height(surf), true,
                  [&] {
                      if (width > 0 && height > 0)
                          draw_general(surf, left, top, width, height, left, top, 1, 1, 0, c,
                                       1);
                  },
                  p, text_a, false);
        if (have_fade) {
            const int fw = plat::surface_get_width(fade), fh = plat::surface_get_height(fade);
            text_layer_mesh_draw(*e, row, ent_def_fade_surf, shader, fw, fh, true,
                      [&] { draw_general(fade, 0, 0, fw, fh, 0, 0, 1, 1, 0, c, 1); }, p,
                      fade_a, true);
        }
    }
    if (shader_exists(shader)) plat::shader_reset();

    // Links are placed from the surface's own corner (the anchor), where link offsets count
    // from, also when a crop moves the drawn corner.
    if (kind.links && p.rot == 0 && !(legacy && row.num(ent_def_script) != motion_idle))
        links(*e, row, surf, p.x, p.y, p, highlight, legacy);
    return surf;
}

}  // namespace

void text_layer_draw_rows(plat::Handle t, const TextRowKind& kind, double highlight,
                          bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;

    std::vector<int> done;  // text surfaces of the rows handled in this frame
    for (int r = 0; plat::grid_exists(t) && r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == Value(-1)) continue;
        int surf = -1;
        if (stage_surface_cell(row, text_surf, surf) &&
            std::find(done.begin(), done.end(), surf) != done.end())
            continue;
        const unsigned long events = markup_events_performed();
        const int handled = draw_row(e, t, r, kind, highlight, legacy);
        if (handled > 0) done.push_back(handled);
        // An event the row ran (an event tag, a link click) may have added, removed or
        // re-sorted rows: the rows are found again from the first, passing over those handled.
        if (markup_events_performed() != events) r = -1;
    }
}

namespace {

// A lost text surface is laid out again from the kept source (no second prefix strip) with the
// row's own style; the typed part is retyped at once. Whether the text was done, and the markup
// speed and pause in force, outlive the layout, so the action that waits for the text neither
// completes twice nor loses a pause.
bool rebuild_text(EngineObject&, const TableRow& row) {
    const int index = row.get(text_char_index).as_int();
    const Value done = row.get(text_done);
    const Value speed = row.get(markup_speed);
    const Value pause = row.get(markup_pause);
    const Value pause_timer = row.get(markup_pause_timer);
    const int surf = sys_text_init(row.table, row.row, row.get(text_source).to_text(),
                                   row.get(ent_name).to_text(), row.num(text_linebreak),
                                   row.get(text_font), row.get(ent_col1), row.get(ent_col2),
                                   row.get(ent_col3), row.get(ent_col4), row.get(text_shadow),
                                   row.get(text_outline), false);
    row.set(text_done, done);
    row.set(markup_speed, speed);
    row.set(markup_pause, pause);
    row.set(markup_pause_timer, pause_timer);
    row.set(text_redraw_count, index);
    return surf > 0;
}

}  // namespace

void sys_layer_draw_text(double highlight) {
    EngineObject* e = sys_engine();
    if (!e) return;
    text_layer_draw_rows(e->ds_text, {nullptr, rebuild_text, true}, highlight, false);
}

void sys_layer_draw_text_legacy() {
    EngineObject* e = sys_engine();
    if (!e) return;
    text_layer_draw_rows(e->ds_text, {nullptr, rebuild_text, true}, 0, true);
}
