// The character renderer: composition of each character's image on its composite surface, then
// placement through the camera as the stage pipeline places a scene's cached image.
#include "engine/stage/compositor.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/renderers.h"
#include "engine/entity/placement.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/shader.h"

namespace {


// Holds the corner colours already cut to 24 bits, in the column order starting at ent_col1.
struct Colours {
    int c[4];
};

// The four colour columns must be consecutive, since each is addressed as ent_col1 + k. A cell
// holding -1 comes out of colour_bits as 16777215, which is white.
Colours colours_of(const TableRow& row) {
    Colours c;
    for (int k = 0; k < 4; ++k) c.c[k] = colour_bits(row.get(ent_col1 + k));
    return c;
}

void draw_general(int surf, double left, double top, double w, double h, double x, double y,
                  double xs, double ys, double rot, const Colours& c, double alpha) {
    plat::draw_surface_general(surf, left, top, w, h, x, y, xs, ys, rot, c.c[0], c.c[1], c.c[2],
                               c.c[3], alpha);
}

// Rounds down rather than towards zero: 3.7 gives 3 and -0.5 gives -1, where a plain cast would
// give 0.
int frame_of(double position) { return static_cast<int>(std::floor(position)); }

// One attachment as it is drawn into the composite, in body-image pixels.
struct AttachmentDraw {
    int spr = -1, fade = -1, frame = 0, shader = -1;
    double left = 0, top = 0, width = 0, height = 0;
    // x and y are the computed placement, which the mesh path uses; dx and dy are read back from
    // the row's drawn columns and serve the direct path.
    double x = 0, y = 0, dx = 0, dy = 0, xscale = 1, yscale = 1, rot = 0;
    Colours c{};
    double image_alpha = 1, fade_alpha = 0;
    bool deformed = false;
};

// The attachment's motion in this frame (its animation, and at levels 0 and 1 its deformation
// and shader, which stays set for its drawing), its placement and drawn geometry.
AttachmentDraw prepare_attachment(const EngineObject& e, const TableRow& row, bool legacy) {
    AttachmentDraw a;
    const auto [left, top, width, height] = stage_rect_of(row);
    a.left = left, a.top = top, a.width = width, a.height = height;
    a.c = colours_of(row);
    const StageAnim an = stage_anim_step(row);
    a.shader = row.get(ent_shader).as_int();
    // The legacy path runs neither step and so treats no attachment as deformed, whatever its row
    // holds.
    if (!legacy) {
        sys_deform_perform(row.table, row.row);
        sys_shader_perform(row.table, row.row);
    }
    StagePlacement p;
    // Scale factors multiply while rotations add, with the animation as one more term: 2 * 1 * 1 *
    // 0.5 gives a scale of 1. No camera is applied here, because it acts later on the whole
    // composite.
    p.xscale = row.num(ent_xscale) * row.num(ent_trans_xscale) * row.num(ent_offset_xscale) *
               an.xscale;
    p.yscale = row.num(ent_yscale) * row.num(ent_trans_yscale) * row.num(ent_offset_yscale) *
               an.yscale;
    p.rot = row.num(ent_rot) + row.num(ent_trans_rot) + an.rot;
    // The origin is scaled and rotated before it is subtracted, so that the origin point itself
    // lands on the row's position. With no rotation, an origin of 10 at scale 2 moves an
    // attachment at x 100 to 80.
    const StagePoint o = stage_rot(row.num(ent_xorig) * p.xscale, row.num(ent_yorig) * p.yscale,
                                   p.rot);
    p.x = row.num(ent_x) + row.num(ent_trans_x) - o.x + an.x;
    p.y = row.num(ent_y) + row.num(ent_trans_y) - o.y + an.y;
    stage_write_drawn(row, p, left, top, width, height);
    a.x = p.x, a.y = p.y, a.xscale = p.xscale, a.yscale = p.yscale, a.rot = p.rot;
    // Must come after stage_write_drawn, or the values read would be those of an earlier draw.
    a.dx = row.num(ent_drawn_x), a.dy = row.num(ent_drawn_y);
    const StageFade alphas = stage_fade_alphas(row, an.alpha);
    a.image_alpha = alphas.image, a.fade_alpha = alphas.fade;
    const int spr = row.get(ent_sprite).as_int();
    const int fade = row.get(ent_fade_sprite).as_int();
    // A sprite that does not exist becomes -1, which draw_attachment skips and the composite key
    // records as no sprite.
    a.spr = plat::sprite_exists(spr) ? spr : -1;
    a.fade = plat::sprite_exists(fade) ? fade : -1;
    a.frame = frame_of(e.action_image_index);
    a.deformed = !legacy && row.num(ent_def_script) != motion_idle;
    return a;
}

void draw_attachment(EngineObject& e, const TableRow& row, const AttachmentDraw& a, bool legacy) {
    const Colours& c = a.c;
    // Without a deformation the sprite goes straight to the target, with position, scale, rotation
    // and alpha applied in one draw.
    if (!a.deformed) {
        if (a.spr > 0)
            plat::draw_sprite_general(a.spr, a.frame, a.left, a.top, a.width, a.height, a.dx, a.dy,
                                      a.xscale, a.yscale, a.rot, c.c[0], c.c[1], c.c[2], c.c[3],
                                      a.image_alpha);
        if (a.fade > 0)
            plat::draw_sprite_general(a.fade, a.frame, 0, 0, plat::sprite_get_width(a.fade),
                                      plat::sprite_get_height(a.fade), a.dx, a.dy, a.xscale,
                                      a.yscale, a.rot, c.c[0], c.c[1], c.c[2], c.c[3],
                                      a.fade_alpha);
    } else {
        // With a deformation the callback paints the sprite at scale 1, unrotated and with alpha
        // 1. The real scale, rotation and alpha go to stage_mesh_draw alone, since putting them in
        // both places would apply them twice.
        if (a.spr > 0)
            stage_mesh_draw(e, row, ent_def_surf, a.shader, plat::sprite_get_width(a.spr),
                      plat::sprite_get_height(a.spr),
                      [&] {
                          // The cropped part is painted at its own left and top, so it keeps its
                          // place within the full sprite size: a crop with left 10 and width 20
                          // covers 10 to 30.
                          plat::draw_sprite_general(a.spr, a.frame, a.left, a.top, a.width,
                                                    a.height, a.left, a.top, 1, 1, 0, c.c[0],
                                                    c.c[1], c.c[2], c.c[3], 1);
                      },
                      a.x, a.y, a.xscale, a.yscale, a.rot, a.image_alpha);
        // The crop rectangle belongs to the main sprite; the fade sprite is drawn whole, from 0, 0
        // to its own width and height.
        if (a.fade > 0) {
            const int fw = plat::sprite_get_width(a.fade), fh = plat::sprite_get_height(a.fade);
            stage_mesh_draw(e, row, ent_def_fade_surf, a.shader, fw, fh,
                      [&] {
                          plat::draw_sprite_general(a.fade, a.frame, 0, 0, fw, fh, 0, 0, 1, 1, 0,
                                                    c.c[0], c.c[1], c.c[2], c.c[3], 1);
                      },
                      a.x, a.y, a.xscale, a.yscale, a.rot, a.fade_alpha);
        }
    }
    // The attachment's shader never reaches the body, the face or other attachments.
    if (!legacy && shader_exists(a.shader)) plat::shader_reset();
}

// The face drawn over the body: the talking face at the engine's frame while talking (when it
// exists), else the idle face at its cycle's frame; sprite -1 when neither is drawn.
struct FaceDraw {
    int spr = -1, frame = 0;
    double x = 0, y = 0;
};
// The caller passes the idle position as it was before advance_face moves it. The idle cycle keeps
// running while the talking face shows, so the idle face does not resume where it left off.
FaceDraw face_of(const EngineObject& e, const TableRow& row, double idle_frame) {
    const int idle = row.get(char_face_idle).as_int();
    const int talk = row.get(char_face_talk).as_int();
    FaceDraw f{-1, 0, row.num(char_face_x), row.num(char_face_y)};
    if (row.num(char_talking) == 1 && plat::sprite_exists(talk))
        f.spr = talk, f.frame = frame_of(e.action_image_index);
    else if (plat::sprite_exists(idle))
        f.spr = idle, f.frame = frame_of(idle_frame);
    return f;
}

// Draws at scale 1, in white and at full alpha, so that one composite pixel is one body pixel. The
// character's own colours, scale, rotation and alpha are applied when draw_chars places the
// composite.
void draw_body_and_face(const EngineObject& e, const TableRow& row, const FaceDraw& face) {
    const int body = row.get(ent_sprite).as_int();
    if (plat::sprite_exists(body))
        plat::draw_sprite_part_ext(body, frame_of(e.action_image_index), 0, 0,
                                   plat::sprite_get_width(body), plat::sprite_get_height(body), 0,
                                   0, 1, 1, colour_white, 1);
    if (face.spr > 0) plat::draw_sprite(face.spr, face.frame, face.x, face.y);
}

// Where the body and face go among the attachments: before the first one at depth 0 or less.
int body_slot(plat::Handle att, int n) {
    // Only the first match counts, so the rows have to be ordered by falling depth. Depths 5, 2,
    // 0, -1 give slot 2: two attachments behind the body, two in front. An empty table gives 0,
    // which equals n.
    for (int r = 0; r < n; ++r)
        if (TableRow{att, r}.num(ent_z) <= 0) return r;
    return n;
}

void count_attachments(EngineObject& e, int n) {
    // Counts for the debug display only; draw_chars resets the total, and each composition path
    // adds its table once.
    if (n > 0 && global.debug_visible == 1) e.attach_count += n;
}

// Composes with each attachment's motion performed just before it is drawn (a deformation or
// shader works on the GL state of its own drawing).
void compose(EngineObject& e, const TableRow& row, const FaceDraw& face, bool legacy) {
    const plat::Handle att = row.get(char_attachments).as_int();
    const int n = plat::grid_height(att);
    count_attachments(e, n);
    // The slot is fixed before the loop runs any attachment's motion.
    const int slot = body_slot(att, n);
    for (int r = 0; r < n; ++r) {
        if (r == slot) draw_body_and_face(e, row, face);
        const TableRow a{att, r};
        draw_attachment(e, a, prepare_attachment(e, a, legacy), legacy);
    }
    // Reached when every attachment lies behind the body, and also when there are none, as the
    // loop never meets the slot then.
    if (slot == n) draw_body_and_face(e, row, face);
}

// The darkening of a character who is not speaking: the overlay stretched over the body's
// rectangle, multiplying every pixel's colour by (1 - 0.66 alpha) and keeping its alpha.
struct Darkening {
    // When off, draw_darkening is not called and the key holds -1 in place of the overlay.
    bool on = false;
    double alpha = 0;
    int w = 1, h = 1;  // the body's size
};

void draw_darkening(const EngineObject& e, const Darkening& dark) {
    // The overlay is black, so its colour times the destination adds nothing and the destination
    // is scaled by one minus the source alpha. At alpha 0.5 the source alpha is 0.33 and 67
    // percent of the colour remains. In the alpha channel the two terms add up to the old value.
    plat::gpu_set_blendmode_ext(plat::bm_dest_colour, plat::bm_inv_src_alpha);
    plat::draw_set_alpha(dark.alpha);
    plat::draw_surface_stretched(e.surf_highlight, 0, 0, dark.w, dark.h);
    // Full alpha and normal blending are set outright, not restored from saved values, so the next
    // draws do not inherit the multiply.
    plat::draw_set_alpha(1);
    plat::gpu_set_blendmode(plat::bm_normal);
}

// ---- The composite kept while what it is made of stays the same ----

bool cache_on = true;
// Per composite surface (handles are never reused), the key of what it was last composed of.
std::unordered_map<int, std::vector<double>> composed;

// A sprite frame as it is drawn: the frame number wrapped into the sprite's frames.
int wrapped_frame(int spr, int frame) {
    // At least 1, because a count of 0 would make the modulo below divide by zero.
    const int n = std::max(1, plat::sprite_get_number(spr));
    // The second modulo handles negative frames. With 4 frames, 5 becomes 1 and -1 becomes 3, so
    // frames that show the same picture give the same key.
    return ((frame % n) + n) % n;
}

// Whether a composite can be kept: no deformation and no usable shader of an attachment, which
// change its pixels every frame, and no shader or custom blend in force for its drawing.
bool keepable(const TableRow& row, bool legacy) {
    if (!cache_on || plat::shader_current() != -1 || plat::gpu_get_blendmode() == -1) return false;
    // The legacy path performs no deformation or shader, so the attachments need no check.
    if (legacy) return true;
    const plat::Handle att = row.get(char_attachments).as_int();
    for (int r = 0, n = plat::grid_height(att); r < n; ++r) {
        const TableRow a{att, r};
        if (a.num(ent_def_script) != motion_idle || shader_exists(a.get(ent_shader))) return false;
    }
    return true;
}

// Everything the composite's pixels follow from, in drawing order.
struct CompositeKey {
    // Keys are compared element by element, so values must be added in a fixed order. A NaN never
    // equals itself, and a key containing one leads to a new composition every time.
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    void add_sprite(int spr, int frame) {
        add(spr);
        if (spr > 0) add(wrapped_frame(spr, frame));
    }
};

// Covers what the direct path of draw_attachment uses. x, y and the shader are left out because
// keepable turns away deformed and shaded attachments; anything new that affects the drawing has
// to be added here.
void key_attachment(CompositeKey& k, const AttachmentDraw& a) {
    k.add_sprite(a.spr, a.frame);
    k.add_sprite(a.fade, a.frame);
    for (double x : {a.left, a.top, a.width, a.height, a.dx, a.dy, a.xscale, a.yscale, a.rot,
                     a.image_alpha, a.fade_alpha})
        k.add(x);
    for (int c : a.c.c) k.add(c);
}

// Composes the character when its key differs from the last composition's; the attachments'
// motion runs either way.
void compose_kept(EngineObject& e, const TableRow& row, int comp, const FaceDraw& face,
                  const Darkening& dark, bool legacy) {
    const plat::Handle att = row.get(char_attachments).as_int();
    const int n = plat::grid_height(att);
    count_attachments(e, n);
    std::vector<AttachmentDraw> draws;
    draws.reserve(static_cast<std::size_t>(n));
    // Runs all motion first and stores the results, so that the comparison below sees this frame's
    // values and the drawing does not advance the motion a second time.
    for (int r = 0; r < n; ++r) draws.push_back(prepare_attachment(e, TableRow{att, r}, legacy));
    const int slot = body_slot(att, n);

    CompositeKey k;
    const int body = row.get(ent_sprite).as_int();
    // Surface size and drawing state belong in the key because they alter pixels without any
    // change to the row. The draw alpha enters as its 8-bit value, so smaller differences cause no
    // redraw.
    for (double x : {double(comp), double(plat::surface_get_width(comp)),
                     double(plat::surface_get_height(comp)), double(dark.w), double(dark.h),
                     double(plat::gpu_get_blendmode()), double(plat::gpu_get_texrepeat()),
                     double(plat::gpu_get_texfilter()), double(plat::draw_alpha_byte(plat::draw_get_alpha())),
                     double(slot)})
        k.add(x);
    k.add_sprite(plat::sprite_exists(body) ? body : -1, frame_of(e.action_image_index));
    k.add_sprite(face.spr, face.frame);
    // The offsets are included because the face is placed by its sprite's origin, which could
    // change while the sprite index stays the same.
    if (face.spr > 0)
        for (double x : {face.x, face.y, double(plat::sprite_get_xoffset(face.spr)),
                         double(plat::sprite_get_yoffset(face.spr))})
            k.add(x);
    for (const AttachmentDraw& a : draws) key_attachment(k, a);
    k.add(dark.on ? e.surf_highlight : -1);
    if (dark.on) k.add(plat::draw_alpha_byte(dark.alpha));

    auto it = composed.find(comp);
    // Returning before the target is set leaves the surface with the pixels of its last
    // composition.
    if (it != composed.end() && it->second == k.v) return;
    // On failure the new key is not stored, so the next draw tries again.
    if (!plat::surface_set_target(comp)) return;
    plat::draw_clear_alpha(0, 0);
    for (int r = 0; r < n; ++r) {
        if (r == slot) draw_body_and_face(e, row, face);
        // Passing true here only skips the shader reset, as draw_attachment uses the flag for
        // nothing else; whether to use the mesh was already settled in a.deformed.
        draw_attachment(e, TableRow{att, r}, draws[static_cast<std::size_t>(r)], true);
    }
    if (slot == n) draw_body_and_face(e, row, face);
    if (dark.on) draw_darkening(e, dark);
    plat::surface_reset_target();
    // Stored only once the drawing is complete. The key is moved out and must not be used
    // afterwards.
    composed[comp] = std::move(k.v);
}

void advance_face(const EngineObject& e, const TableRow& row, double i) {
    // i is the frame capped at char_face_last. With last 3, a position of 2.9 and a rate of 0.25,
    // the cell goes to 3.15; the next draw sees i as 3 and starts the pause.
    if (i < row.num(char_face_last)) {
        row.set(char_face_frame, row.num(char_face_frame) + e.room_image_rate);
    } else if (row.num(char_face_timer) < row.num(char_face_pause)) {
        // The last frame stays up while the timer runs to char_face_pause. With a pause of 0 this
        // branch is never taken and the cycle restarts at once.
        row.set(char_face_timer, row.num(char_face_timer) + e.action_delta);
    } else {
        row.set(char_face_timer, 0);
        row.set(char_face_frame, 0);
    }
}

// Eases char_dim a tenth of the remaining way per sixtieth of a second of the last frame.
void dim_step(const EngineObject& e, const TableRow& row, double d) {
    // f is 1 for a frame of a sixtieth of a second and grows with longer frames, which keeps the
    // speed of the fade roughly independent of the frame rate.
    const double f = plat::frame_time_us() / e.room_delta * e.room_factor;
    if (row.num(char_speaker) == 1) {
        // With f at 1, a dim of 0.5 falls to 0.45 for the speaker and rises to 0.55 for the
        // others. An f above 10 overshoots the goal; the cell keeps that value and draw_chars
        // clamps it for drawing.
        if (d > 0) row.set(char_dim, d + (0 - d) * 0.1 * f);
    } else if (d < 1) {
        row.set(char_dim, d + (1 - d) * 0.1 * f);
    }
}

// Forgets the keys of composites that no longer exist.
void prune_composed() {
    constexpr std::size_t prune_above = 64;
    // A small map is left alone, which spares a surface check per entry on every draw.
    if (composed.size() <= prune_above) return;
    std::erase_if(composed, [](const auto& entry) { return !plat::surface_exists(entry.first); });
}

void compose_character(EngineObject& e, const TableRow& row, int comp, const FaceDraw& face,
                       const Darkening& dark, bool legacy) {
    // A surface that does not exist cannot hold kept pixels, so it goes to the path below, where
    // setting the target decides.
    if (keepable(row, legacy) && plat::surface_exists(comp)) {
        compose_kept(e, row, comp, face, dark, legacy);
        return;
    }
    // This path changes the pixels without recording a key. Were the old key left in place, a
    // later match would accept the wrong picture as current.
    composed.erase(comp);
    if (!plat::surface_set_target(comp)) return;
    plat::draw_clear_alpha(0, 0);
    compose(e, row, face, legacy);
    if (dark.on) draw_darkening(e, dark);
    plat::surface_reset_target();
}

void draw_chars(double highlight, bool legacy) {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0) return;
    const bool lit = !legacy && highlight == 1;
    // The overlay is made on first use and again whenever its surface has been lost.
    if (!legacy && !plat::surface_exists(e->surf_highlight)) {
        e->surf_highlight = plat::surface_create(char_highlight_size, char_highlight_size);
        if (plat::surface_set_target(e->surf_highlight)) {
            plat::draw_clear_alpha(0, char_highlight_alpha);
            plat::surface_reset_target();
        }
        plat::draw_set_alpha(1);
    }
    // Reset ahead of the table check, so that the count does not linger when there is no character
    // table.
    e->attach_count = 0;
    prune_composed();
    const plat::Handle t = e->ds_character;
    if (!plat::grid_exists(t)) return;

    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == plat::Value(-1)) continue;

        // Source values, before anything below changes the row.
        const auto [left, top, width, height] = stage_rect_of(row);
        StageSource s = stage_source_of(row);
        const Colours c = colours_of(row);
        // The stored position may have run past the last frame; the cap keeps that frame on show
        // during the pause.
        const double i = std::min(row.num(char_face_frame), row.num(char_face_last));
        const double d = row.num(char_dim);
        const int body = row.get(ent_sprite).as_int();
        // At least 1 in each direction, so that a surface can be created even when the sprite
        // reports no size.
        const int bw = std::max(1, plat::sprite_get_width(body));
        const int bh = std::max(1, plat::sprite_get_height(body));

        int comp = -1;
        // A new surface takes the body's size and its handle is written back to the row for later
        // draws. Being new, the handle has no key yet, so the composite is drawn in full.
        if (!stage_surface_cell(row, char_surf, comp)) {
            comp = plat::surface_create(bw, bh);
            row.set(char_surf, comp);
        }
        const plat::Value& att = row.get(char_attachments);
        // The number test comes first, as the later ones read the cell as a number. An empty table
        // stands in for a missing one, because composition asks for its height unconditionally.
        if (!att.is_number() || att.num() < 0 || !plat::grid_exists(att.as_int()))
            row.set(char_attachments, plat::grid_create(width_attachment, 0));
        Darkening dark;
        dark.on = lit && plat::surface_exists(e->surf_highlight);
        dark.alpha = std::clamp(d, 0.0, 1.0);
        dark.w = bw, dark.h = bh;
        // Composition comes before the character's own shader is performed below, which stays set
        // for the stage drawing and would otherwise affect the composite too.
        if (comp > 0) compose_character(*e, row, comp, face_of(*e, row, i), dark, legacy);
        advance_face(*e, row, i);

        const StageAnim an = stage_anim_step(row, s);
        const int shader = row.get(ent_shader).as_int();
        if (!legacy) {
            sys_deform_perform(t, r);
            sys_shader_perform(t, r);
        }
        // Runs after composition, so this frame shows the old dim value. While the highlight is
        // off, char_dim stays as it is.
        if (lit) dim_step(*e, row, d);

        const StagePlacement p = stage_place(*e, s, e->per_zoom_char, e->per_strength_char);
        stage_write_drawn(row, p, left, top, width, height);
        const double dx = row.num(ent_drawn_x), dy = row.num(ent_drawn_y);
        const StageFade alphas = stage_fade_alphas(row, an.alpha);
        const double image_alpha = alphas.image, fade_alpha = alphas.fade;
        int fade = -1;
        const bool have_fade = stage_surface_cell(row, ent_fade_surf, fade);
        const bool deformed = !legacy && row.num(ent_def_script) != motion_idle;
        if (!deformed) {
            if (comp > 0)
                draw_general(comp, left, top, width, height, dx, dy, p.xscale, p.yscale, p.rot, c,
                             image_alpha);
            if (have_fade)
                draw_general(fade, 0, 0, plat::surface_get_width(fade),
                             plat::surface_get_height(fade), dx, dy, p.xscale, p.yscale, p.rot, c,
                             fade_alpha);
        } else {
            const int ww = comp > 0 ? plat::surface_get_width(comp) : 0;
            const int wh = comp > 0 ? plat::surface_get_height(comp) : 0;
            // As with attachments, the callback paints flat and at full alpha, and the mesh
            // applies placement and alpha. The corner colours go into the callback.
            stage_mesh_draw(*e, row, ent_def_surf, shader, ww, wh,
                      [&] { draw_general(comp, left, top, width, height, left, top, 1, 1, 0, c, 1); },
                      p.x, p.y, p.xscale, p.yscale, p.rot, image_alpha);
            if (have_fade) {
                const int fw = plat::surface_get_width(fade), fh = plat::surface_get_height(fade);
                stage_mesh_draw(*e, row, ent_def_fade_surf, shader, fw, fh,
                          [&] { draw_general(fade, 0, 0, fw, fh, 0, 0, 1, 1, 0, c, 1); }, p.x,
                          p.y, p.xscale, p.yscale, p.rot, fade_alpha);
            }
        }
        // Without this the next character would be composed under this one's shader, and keepable
        // would refuse to keep its composite.
        if (!legacy && shader_exists(shader)) plat::shader_reset();
    }
    plat::draw_set_alpha(1);
    plat::gpu_set_blendmode(plat::bm_normal);
}

}  // namespace

void sys_layer_draw_char(double highlight) { draw_chars(highlight, false); }
void sys_char_composite_keep(bool on) {
    // The keys are dropped whichever way the switch goes, so every character is composed anew at
    // its next draw.
    cache_on = on;
    composed.clear();
}
// A surface without a key is simply ignored.
void sys_char_composite_forget(int surface) { composed.erase(surface); }
void sys_layer_draw_char_legacy() { draw_chars(0, true); }
