// The button machine of every kind, and the in-game button and option renderers of render
// levels 0 and 1 (the level-2 twins are in button_renderer_legacy.cpp, the log buttons' in
// log_buttons.cpp).
#include "engine/interaction/button_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "engine/interaction/button_rows.h"
#include "engine/interaction/renderers.h"
#include "engine/motion/ease.h"
#include "engine/entity/entity_ops.h"
#include "engine/entity/placement.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"

namespace {

using plat::Value;

// Where one row lands in this pass.
struct Placed {
    // Source values are sums, so transition cells of 0 leave the row's own rectangle as it is. The
    // scales and alpha are products, where the neutral transition value is 1.
    double l = 0, t = 0, w = 0, h = 0;  // source rectangle, with the transition's crop
    double x = 0, y = 0;                // top-left corner of the drawn part
    double xscale = 1, yscale = 1, rot = 0, alpha = 1;
};

// Combines the row's own geometry with its transition and offset cells, and stores the result in
// the drawn columns as well as returning it. It reads the position and scales that state_tween
// wrote in the pass before, because the tween runs later in the same pass.
Placed place(const ButtonPass& p, const TableRow& row) {
    Placed d;
    d.l = row.num(ent_left) + row.num(ent_trans_left);
    d.t = row.num(ent_top) + row.num(ent_trans_top);
    d.w = row.num(ent_width) + row.num(ent_trans_width);
    d.h = row.num(ent_height) + row.num(ent_trans_height);
    d.xscale = row.num(ent_xscale) * row.num(ent_trans_xscale) * row.num(ent_offset_xscale);
    d.yscale = row.num(ent_yscale) * row.num(ent_trans_yscale) * row.num(ent_offset_yscale);
    d.rot = row.num(ent_rot) + row.num(ent_trans_rot);
    d.alpha = row.num(ent_alpha) * row.num(ent_trans_alpha);
    const double ox = row.num(ent_xorig) * d.xscale, oy = row.num(ent_yorig) * d.yscale;
    // point_rot_x and point_rot_y take no angle, so the row's rotation has to be set here before
    // any of the calls below.
    point_rot_prefetch(d.rot);
    double x = row.num(ent_x) + row.num(ent_trans_x);
    double y = row.num(ent_y) + row.num(ent_trans_y);
    if (p.overlay) {
        // In proportion to the overlay size at creation; a row that knew no size stays put.
        const double cw = row.num(log_button_gui_width), ch = row.num(log_button_gui_height);
        // With an overlay 1920 wide now and 1280 at creation, x 640 becomes 1920 * 640 / 1280 =
        // 960. The test on cw also keeps a stored size of 0 out of the division.
        if (cw > 0) x = p.overlay_width * x / cw;
        if (ch > 0) y = p.overlay_height * y / ch;
    }
    // The scaled origin is rotated and taken off the position, giving the corner of the uncropped
    // sprite. Unrotated, x 100 with origin 20 at scale 2 gives 60. A left crop of 5 then moves the
    // drawn corner to 60 + 5 * 2 = 70, so the visible part stays where it was in the whole image.
    const double ax = p.xoffset + x - point_rot_x(ox, oy);
    const double ay = p.yoffset + y - point_rot_y(ox, oy);
    d.x = ax + point_rot_x(d.l * d.xscale, d.t * d.yscale);
    d.y = ay + point_rot_y(d.l * d.xscale, d.t * d.yscale);
    row.set(ent_drawn_width, d.w);
    row.set(ent_drawn_height, d.h);
    row.set(ent_drawn_x, d.x);
    row.set(ent_drawn_y, d.y);
    row.set(ent_drawn_xscale, d.xscale);
    row.set(ent_drawn_yscale, d.yscale);
    row.set(ent_drawn_rot, d.rot);
    return d;
}

// Both copies must go to 0: the local one is drawn in this pass, and the cell, which
// button_pass_run has already advanced, is where the next pass starts.
void reset_frame(const TableRow& row, double& frame) {
    row.set(button_frame, 0);
    frame = 0;
}

// Options share the two sounds carried by the pass, while rows of the other kinds bring their own
// in their sound columns.
Value sound_of(const ButtonPass& p, const TableRow& row, bool select) {
    if (p.option) return select ? p.snd_select : p.snd_hover;
    return row.get(select ? button_snd_select : button_snd_hover);
}

// The hover, press and release of the pointer on one row.
void pointer(const ButtonPass& p, const TableRow& row, const Placed& d, double& frame) {
    // These references point at ids shared by all rows of the kind, so a change made for one row
    // is seen at once by the rows after it in the table.
    Value& H = *p.hover;
    Value& P = *p.select;
    Value& R = *p.result;
    const Value id = row.get(ent_id);
    const bool released = plat::pointer_released(plat::pointer_left, 0);
    if (!p.gate) {
        // Options keep a choice made: the chosen option stays pressed and hovered.
        if (!p.option || button_none(R)) H = P = -1;
    } else if (d.rot == 0) {
        // Hover is taken or lost only when the pointer moves. A resting pointer therefore leaves
        // alone a hover id that keyboard navigation has written.
        const bool moved = p.pointer_x != p.pointer_xprevious || p.pointer_y != p.pointer_yprevious;
        // The region handed over has no angle, which is why only rows with rotation 0 get here.
        // Its size is the cropped source size times the scale, so the sensitive area follows the
        // transition.
        const bool inside = p.overlay ? mouse_region_gui(d.x, d.y, d.w * d.xscale, d.h * d.yscale)
                                      : mouse_region(d.x, d.y, d.w * d.xscale, d.h * d.yscale);
        if (inside) {
            // While any row is pressed, no other row can take the hover or a new press.
            if (button_none(P)) {
                if (moved && H != id) {
                    H = id;
                    button_play(sound_of(p, row, false));
                    reset_frame(row, frame);
                }
                // A press needs the hover first, so a pointer that has not moved since the row
                // appeared under it does not press the row.
                if (plat::pointer_pressed(plat::pointer_left, 0) && H == id) {
                    P = id;
                    reset_frame(row, frame);
                }
            }
            if (H == id && p.mouse_hover) *p.mouse_hover = 1;
            // A result needs press and release on the same row. An option that is already the
            // result is passed over, so its sound does not play again. A button gives up its press
            // here, and an option keeps it; in both cases the drop test at the end of the function
            // no longer matches.
            if (released && P == id && (!p.option || R != id)) {
                R = id;
                button_play(sound_of(p, row, true));
                if (!p.option) P = -1;
                reset_frame(row, frame);
            }
        } else if (moved && P != id && H == id && (!p.option || R != id)) {
            // A pressed row keeps its hover while the pointer is dragged off it, and so does a
            // chosen option.
            H = -1;
        }
    }
    // A press released away from its row is dropped.
    if (released && P == id && (!p.option || R != id)) H = P = -1;
}

// The visual state the ids give, the snapshot at a change and the state tween; answers the
// state's sprite.
int state_tween(const ButtonPass& p, const TableRow& row) {
    const Value id = row.get(ent_id);
    // Press wins over hover when both ids name this row.
    const int s = *p.select == id ? state_select : *p.hover == id ? state_hover : state_idle;
    if (row.num(button_state) != s) {
        // For i from 0 to 3 the offsets from ent_x are 0, 1, 3 and 4, skipping one column. The
        // order has to match cols below, because start value i is paired with cols[i]. A new row
        // holds state_new, which equals none of the three states, so its first pass always takes
        // this snapshot.
        for (int i = 0; i < 4; ++i) row.set(ent_start_x + i, row.get(ent_x + i + (i >= 2)));
        row.set(ent_state_timer, 0);
        row.set(button_state, s);
    }
    const double dur = row.num(ent_state_duration);
    double timer = row.num(ent_state_timer);
    if (timer < dur) {
        // The timer stops exactly at the duration. From 0.1 with a delta of 0.05 and a duration of
        // 0.2 it goes to 0.15, and interp gets the ratio 0.75.
        timer = std::min(dur, timer + p.delta);
        row.set(ent_state_timer, timer);
    }
    // A duration of 0 or less jumps straight to the target and avoids the division.
    const double k = dur > 0 ? interp(0, 1, timer / dur, row.num(ent_state_ease)) : 1;
    const int base = s == state_select ? ent_select_x : s == state_hover ? ent_hover_x : ent_idle_x;
    const int cols[4] = {ent_x, ent_y, ent_xscale, ent_yscale};
    for (int i = 0; i < 4; ++i) {
        const double from = row.num(ent_start_x + i);
        // From 100 toward 120 with k 0.5 the cell becomes 110. This runs on every pass, also after
        // the tween has ended, so a value other code writes into these four cells lasts only until
        // the next pass; a lasting move has to change the targets.
        row.set(cols[i], from + (row.num(base + i) - from) * k);
    }
    // A keyboard selection of a button ends once its tween is done and the pointer is up.
    if (!p.option && s == state_select && timer >= dur &&
        !plat::pointer_held(plat::pointer_left, 0))
        *p.select = -1;
    if (s == state_select) return row.get(button_sprite_select).as_int();
    if (s == state_hover) return row.get(button_sprite_hover).as_int();
    return row.get(ent_sprite).as_int();
}

// The caption surface: the size of the idle sprite, the caption drawn into it in white.
int caption_surface(const ButtonPass& p, const TableRow& row) {
    int surf = -1;
    // A surface that is still there is reused without redrawing, so a changed caption or font
    // shows only after the old surface has been freed.
    if (stage_surface_cell(row, button_text_surf, surf)) return surf;
    const int spr = row.get(ent_sprite).as_int();
    surf = plat::surface_create(plat::sprite_get_width(spr), plat::sprite_get_height(spr));
    row.set(button_text_surf, surf);
    if (surf < 0) return -1;
    plat::surface_set_target(surf);
    // The new surface is cleared to full transparency so that only the glyphs cover the sprite
    // beneath.
    plat::draw_clear_alpha(0, 0);
    plat::draw_set_font(row.get(button_font).as_int());
    plat::draw_set_halign(plat::fa_left);
    plat::draw_set_valign(plat::fa_top);
    // White lets draw_row tint the same surface with the colour of any state.
    plat::draw_set_colour(colour_white);
    plat::draw_set_alpha(1);
    const std::string caption = row.get(button_text).to_text();
    const double tx = row.num(button_text_xorig), ty = row.num(button_text_yorig);
    plat::draw_text(tx, ty, caption);
    plat::draw_text(tx, ty, caption);
    plat::surface_reset_target();
    plat::draw_set_font(plat::font_find("fnt_default"));
    // The alpha was set to 1 for the caption. An overlay pass gets its own alpha back, and other
    // passes go on with 1.
    if (p.overlay) plat::draw_set_alpha(p.alpha);
    return surf;
}

// Turns the caption's place in the sprite into a screen position: with d.x 100, text origin 10,
// scale 2 and no rotation the text starts at 120. No surface is made or kept on this path.
void draw_caption_direct(const ButtonPass& p, const TableRow& row, const Placed& d, int colour) {
    point_rot_prefetch(d.rot);
    const double tx = row.num(button_text_xorig) * d.xscale;
    const double ty = row.num(button_text_yorig) * d.yscale;
    plat::draw_set_font(row.get(button_font).as_int());
    plat::draw_set_halign(plat::fa_left);
    plat::draw_set_valign(plat::fa_top);
    plat::draw_text_transformed_colour(d.x + point_rot_x(tx, ty), d.y + point_rot_y(tx, ty),
                                       row.get(button_text).to_text(), d.xscale, d.yscale, d.rot,
                                       colour, colour, colour, colour, d.alpha * p.alpha);
    plat::draw_set_font(plat::font_find("fnt_default"));
}

void draw_row(const ButtonPass& p, const TableRow& row, const Placed& d, int sprite,
              double frame) {
    const Value id = row.get(ent_id);
    const double a = d.alpha * p.alpha;
    if (plat::sprite_exists(sprite)) {
        const int frames = std::max(1, plat::sprite_get_number(sprite));
        // The frame counter grows without limit and is wrapped only here: 5.7 on a sprite of 4
        // frames gives floor 5, then frame 1. Negative counters count as 0, and the minimum of one
        // frame keeps the divisor from being 0.
        const int f = static_cast<int>(std::fmod(std::floor(std::max(0.0, frame)), frames));
        plat::draw_sprite_general(sprite, f, d.l, d.t, d.w, d.h, d.x, d.y, d.xscale, d.yscale,
                                  d.rot, colour_white, colour_white, colour_white, colour_white,
                                  a);
    }
    // The later assignment wins, giving the same precedence as in state_tween: select, then hover,
    // then idle.
    int c = colour_bits(row.get(ent_idle_col));
    if (*p.hover == id) c = colour_bits(row.get(ent_hover_col));
    if (*p.select == id) c = colour_bits(row.get(ent_select_col));
    if (p.direct_caption) {
        draw_caption_direct(p, row, d, c);
        return;
    }
    int surf = -1;
    // The caption uses the sprite's source rectangle and geometry, so a crop or rotation affects
    // both alike. Without a surface the row is drawn with no caption.
    if (stage_surface_cell(row, button_text_surf, surf))
        plat::draw_surface_general(surf, d.l, d.t, d.w, d.h, d.x, d.y, d.xscale, d.yscale, d.rot,
                                   c, c, c, c, a);
}

}  // namespace

// The order of steps per row matters: the pointer needs the geometry from place, and the state
// follows the pointer so that a new hover shows its sprite in the same pass. Later rows are drawn
// over earlier ones.
void button_pass_run(const ButtonPass& p) {
    if (!plat::grid_exists(p.table)) return;
    const int rows = plat::grid_height(p.table);
    for (int r = 0; r < rows; ++r) {
        const TableRow row{p.table, r};
        // An id of -1 would match the empty hover and select ids, so such a row must never reach
        // the steps below.
        if (row.get(ent_id) == Value(-1)) continue;
        double frame = row.num(button_frame);
        // The cell moves on before pointer runs, so that a reset made there is not overwritten.
        // The local copy remains the frame to draw now.
        row.set(button_frame, frame + p.image_rate);
        const Placed d = place(p, row);
        pointer(p, row, d, frame);
        const int sprite = state_tween(p, row);
        if (!p.direct_caption) caption_surface(p, row);
        draw_row(p, row, d, sprite, frame);
    }
}

namespace {

// Fills in what buttons and options have in common. The pass holds an address inside the engine
// object, so it must not outlive that object; draw_kind builds a new one for each draw.
ButtonPass engine_pass(EngineObject& e, bool legacy) {
    ButtonPass p;
    p.mouse_hover = &e.mouse_hover;
    p.xoffset = e.room_xoffset;
    p.yoffset = e.room_yoffset;
    p.pointer_x = plat::pointer_x();
    p.pointer_y = plat::pointer_y();
    p.pointer_xprevious = e.mouse_xprevious;
    p.pointer_yprevious = e.mouse_yprevious;
    p.delta = e.action_delta;
    p.image_rate = e.room_image_rate;
    p.alpha = global.text_alpha;
    p.direct_caption = legacy;
    return p;
}

}  // namespace

ButtonPass button_pass_buttons(bool legacy) {
    EngineObject* e = sys_engine();
    // Without an engine object the defaults stand: table -1 and null id pointers.
    if (!e) return {};
    ButtonPass p = engine_pass(*e, legacy);
    p.table = e->ds_button;
    p.hover = &e->button_hover;
    p.select = &e->button_select;
    p.result = &e->button_result;
    // A hovered option shuts the buttons out, and since a chosen option keeps its hover, they stay
    // shut out until that id is cleared.
    p.gate = global.log_visible == 0 && global.text_visible == 1 && button_none(e->option_hover);
    return p;
}

ButtonPass button_pass_options(bool legacy) {
    EngineObject* e = sys_engine();
    if (!e) return {};
    ButtonPass p = engine_pass(*e, legacy);
    p.table = e->ds_option;
    p.hover = &e->option_hover;
    p.select = &e->option_select;
    p.result = &e->option_result;
    p.option = true;
    p.snd_hover = e->option_snd_hover;
    p.snd_select = e->option_snd_select;
    // Added on top of the view offset already set by engine_pass, so moving the block origin moves
    // every option without touching the rows.
    p.xoffset += e->option_x;
    p.yoffset += e->option_y;
    p.gate = global.tavelo_pause == 0 && global.text_visible == 1;
    return p;
}

namespace {

void draw_kind(ButtonPass (*make)(bool), bool legacy) {
    EngineObject* e = sys_engine();
    // With no current event the pass is skipped entirely, so the rows neither draw nor react to
    // the pointer.
    if (!e || e->event_current < 0) return;
    button_pass_run(make(legacy));
}

}  // namespace

void sys_layer_draw_button() { draw_kind(button_pass_buttons, false); }
void sys_layer_draw_option() { draw_kind(button_pass_options, false); }
void sys_layer_draw_button_legacy() { draw_kind(button_pass_buttons, true); }
void sys_layer_draw_option_legacy() { draw_kind(button_pass_options, true); }
