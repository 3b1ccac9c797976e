/*
 * Turns the arguments of the button creator forms into one ButtonSpec and writes that spec as a
 * table row. The builders stack: the ext form starts from the plain one, the transformed forms add
 * hover and select targets to either, and the tail sets ease and sounds last. The append step then
 * measures the caption, lets the common entity start fill the row, and overwrites or adds the
 * button columns, so its order matters. The remaining helpers find a row by id, free its caption
 * surface and play its sounds.
 */
#include "engine/interaction/button_rows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/scaling.h"
#include "engine/core/utilities.h"
#include "engine/entity/entity_ops.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace {

// Where the caption's top-left corner lies in the idle sprite: an ext form's text position as
// given unless either coordinate is -1; every other form centres it, measured in its font.
void caption_position(const ButtonSpec& s, double& tx, double& ty) {
    if (s.ext && s.text_x != -1 && s.text_y != -1) {
        tx = s.text_x;
        ty = s.text_y;
        return;
    }
    // Measuring uses the current font, so the caption's own font is set first and the default one
    // is put back afterwards.
    plat::draw_set_font(s.font);
    const double cw = plat::string_width(s.caption), ch = plat::string_height(s.caption);
    plat::draw_set_font(plat::font_find("fnt_default"));
    // A sprite 200 wide and a caption 80 wide give 100 - 40 = 60. A caption wider than the sprite
    // gets a negative start and sticks out equally on both sides.
    tx = plat::sprite_get_width(s.sprite) * 0.5 - cw * 0.5;
    ty = plat::sprite_get_height(s.sprite) * 0.5 - ch * 0.5;
}

// Plain and ext forms: one nominal frame per frame of the select sprite (one frame without it);
// transformed forms: the duration given, at least 0.01 s.
double state_duration(const ButtonSpec& s, double room_delta) {
    if (s.transformed) return std::max(0.01, s.state_duration);
    const double frames =
        plat::sprite_exists(s.sprite_select) ? std::max(1, plat::sprite_get_number(s.sprite_select))
                                             : 1;
    // room_delta is in microseconds and loses its fraction first: 16666.67 becomes 0.016666 s, and
    // a select sprite of 4 frames gives about 0.067 s.
    return std::floor(room_delta) / 1000000.0 * frames;
}

}  // namespace

// Fields not set here keep the defaults of ButtonSpec, which mean a centred caption, no scaling,
// no sounds and no separate state targets.
ButtonSpec button_spec_plain(const plat::Value& id, const std::string& caption, int sprite,
                             int sprite_hover, int sprite_select, double x, double y, double z,
                             int font, double colour) {
    ButtonSpec s;
    s.id = id;
    s.caption = caption;
    s.sprite = sprite;
    s.sprite_hover = sprite_hover;
    s.sprite_select = sprite_select;
    s.x = x;
    s.y = y;
    s.z = z;
    s.font = font;
    s.colour = colour;
    return s;
}

ButtonSpec button_spec_ext(const plat::Value& id, const std::string& caption, int sprite,
                           int sprite_hover, int sprite_select, double xorig, double yorig,
                           double x, double y, double z, double text_x, double text_y,
                           double scaling, int font, double colour) {
    ButtonSpec s = button_spec_plain(id, caption, sprite, sprite_hover, sprite_select, x, y, z,
                                     font, colour);
    // This flag makes caption_position look at text_x and text_y, and makes button_row_append pass
    // the scaling on; without it those values are ignored.
    s.ext = true;
    s.xorig = xorig;
    s.yorig = yorig;
    s.text_x = text_x;
    s.text_y = text_y;
    s.scaling = scaling;
    return s;
}

namespace {

// Works on its own copy of the spec and adds the state targets. hover_x, hover_y, select_x and
// select_y are distances from the button's position, while the scales and colours are the target
// values themselves.
ButtonSpec transform(ButtonSpec s, double hover_x, double hover_y, double hover_xscale,
                     double hover_yscale, double hover_col, double select_x, double select_y,
                     double select_xscale, double select_yscale, double select_col,
                     double state_duration) {
    s.transformed = true;
    s.hover_x = hover_x;
    s.hover_y = hover_y;
    s.hover_xscale = hover_xscale;
    s.hover_yscale = hover_yscale;
    s.hover_col = hover_col;
    s.select_x = select_x;
    s.select_y = select_y;
    s.select_xscale = select_xscale;
    s.select_yscale = select_yscale;
    s.select_col = select_col;
    s.state_duration = state_duration;
    return s;
}

}  // namespace

ButtonSpec button_spec_transformed(const plat::Value& id, const std::string& caption, int sprite,
                                   int sprite_hover, int sprite_select, double x, double y,
                                   double z, int font, double colour, double hover_x,
                                   double hover_y, double hover_scale, double hover_col,
                                   double select_x, double select_y, double select_scale,
                                   double select_col, double state_duration) {
    // This form has one scale per state, so it is passed twice, for the x and the y axis.
    return transform(
        button_spec_plain(id, caption, sprite, sprite_hover, sprite_select, x, y, z, font, colour),
        hover_x, hover_y, hover_scale, hover_scale, hover_col, select_x, select_y, select_scale,
        select_scale, select_col, state_duration);
}

ButtonSpec button_spec_ext_transformed(
    const plat::Value& id, const std::string& caption, int sprite, int sprite_hover,
    int sprite_select, double xorig, double yorig, double x, double y, double z, double text_x,
    double text_y, double scaling, int font, double colour, double hover_x, double hover_y,
    double hover_xscale, double hover_yscale, double hover_col, double select_x,
    double select_y, double select_xscale, double select_yscale, double select_col,
    double state_duration) {
    return transform(button_spec_ext(id, caption, sprite, sprite_hover, sprite_select, xorig,
                                     yorig, x, y, z, text_x, text_y, scaling, font, colour),
                     hover_x, hover_y, hover_xscale, hover_yscale, hover_col, select_x, select_y,
                     select_xscale, select_yscale, select_col, state_duration);
}

// Both sounds are overwritten even when the caller leaves them out. The default of -1 then makes
// button_play stay silent.
ButtonSpec button_spec_tail(ButtonSpec s, double ease, int snd_hover, int snd_select) {
    s.ease = ease;
    s.snd_hover = snd_hover;
    s.snd_select = snd_select;
    return s;
}

int button_row_append(plat::Handle table, const ButtonSpec& s, double room_delta) {
    // The row is appended before anything is measured or written, so a failure here leaves nothing
    // to undo.
    const int r = sys_grid_append(table);
    if (r < 0) return -1;
    const TableRow row{table, r};
    double tx = 0, ty = 0;
    caption_position(s, tx, ty);
    // Has to come before the writes below, which replace some of the values it fills in.
    entity_row_start(row, s.id, s.sprite, s.ext, s.xorig, s.yorig, s.x, s.y, s.z);
    // The common start fills the spare corner colours; a button row keeps them at 0.
    for (int c : {ent_col2, ent_col3, ent_col4}) row.set(c, 0);
    row.set(ent_idle_col, s.colour);
    row.set(ent_state_duration, state_duration(s, room_delta));
    row.set(ent_state_ease, s.ease);
    // The stored target is an absolute position: x 300 with hover_x 10 gives 310. Without the
    // transformed flag the target is x itself, so a change of state does not move the button.
    const double hx = s.transformed ? s.x + s.hover_x : s.x;
    const double hy = s.transformed ? s.y + s.hover_y : s.y;
    const double sx = s.transformed ? s.x + s.select_x : s.x;
    const double sy = s.transformed ? s.y + s.select_y : s.y;
    row.set(ent_select_x, sx);
    row.set(ent_select_y, sy);
    // Untransformed rows aim at scale 1, the same as the idle target, so their size stays the same
    // in every state.
    row.set(ent_select_xscale, s.transformed ? s.select_xscale : 1);
    row.set(ent_select_yscale, s.transformed ? s.select_yscale : 1);
    row.set(ent_select_col, s.transformed ? s.select_col : s.colour);
    row.set(ent_state_timer, 0);
    row.set(ent_hover_x, hx);
    row.set(ent_hover_y, hy);
    row.set(ent_hover_xscale, s.transformed ? s.hover_xscale : 1);
    row.set(ent_hover_yscale, s.transformed ? s.hover_yscale : 1);
    row.set(ent_hover_col, s.transformed ? s.hover_col : s.colour);
    row.set(button_sprite_hover, s.sprite_hover);
    row.set(button_sprite_select, s.sprite_select);
    row.set(button_text_xorig, tx);
    row.set(button_text_yorig, ty);
    // Matches no visual state, so the first pass of the renderer takes its start values and begins
    // a tween toward the state the row is in.
    row.set(button_state, state_new);
    row.set(button_frame, 0);
    // Marks that no caption surface exists yet; the renderer makes one when it first needs it.
    row.set(button_text_surf, -1);
    row.set(button_snd_hover, s.snd_hover);
    row.set(button_snd_select, s.snd_select);
    row.set(button_font, s.font);
    row.set(button_text, s.caption);
    // The idle targets are the creation position and scale 1. The renderer writes ent_x and its
    // neighbours from these targets, so they decide where the button rests.
    row.set(ent_idle_x, s.x);
    row.set(ent_idle_y, s.y);
    row.set(ent_idle_xscale, 1);
    row.set(ent_idle_yscale, 1);
    // Only ext forms hand over their scaling; the others pass value_none whatever the spec holds.
    sys_scale_init(table, r, global.display_width, global.display_height,
                   global.display_width_init, global.display_height_init,
                   s.ext ? s.scaling : value_none);
    // A script of -1 means that no transition is running. The caller starts one after this
    // returns, using the row number given back, which holds only until the table is sorted.
    row.set(ent_trans_script, -1);
    return r;
}

int button_row_find(plat::Handle table, const plat::Value& id) {
    // A missing table gives the same answer as an id that is not found, so callers need just one
    // test.
    if (!plat::grid_exists(table)) return -1;
    return plat::grid_find_row(table, ent_id, id);
}

void button_free_caption(const TableRow& row) { entity_free_surface(row, button_text_surf); }

void button_play(const plat::Value& sound) {
    // Values that are not numbers are ignored, and so are numbers of 0 or below, which covers the
    // -1 of a button without sounds.
    if (!sound.is_number()) return;
    const int snd = sound.as_int();
    if (snd > 0 && plat::sound_exists(snd)) plat::audio_play(snd, 0, false);
}
