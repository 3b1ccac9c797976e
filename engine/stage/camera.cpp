// The camera's actions and its pass. The record is row 0 of ds_perspective; every action finds
// it afresh at each run, and one that finds no record completes so that the event can go on.
// Modify and replace share the record's timer (ent_modify_timer), the shader fades theirs
// (ent_shader_timer).
#include "engine/stage/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/motion/anim.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/renderers.h"
#include "platform/draw.h"
#include "platform/shader.h"

namespace {

using plat::Value;

bool paused() { return global.tavelo_pause == 1; }

// Accepts a null engine, so a caller may pass the result of sys_engine() unchecked.
bool record_exists(const EngineObject* e) {
    return e && plat::grid_exists(e->ds_perspective) && plat::grid_height(e->ds_perspective) > 0;
}

// Requires record_exists to hold; nothing is tested here.
TableRow record(const EngineObject* e) { return {e->ds_perspective, 0}; }

// The seven camera values in the record's own column order, with their start columns.
constexpr int value_cols[7] = {ent_per_xoffset, ent_per_yoffset, ent_x,  ent_y,
                               ent_per_zoom,    ent_per_strength, ent_rot};
// Paired index by index with value_cols: keep_start and the modify tween use one k for both
// arrays, so a reordering must be made in both and in targets().
constexpr int start_cols[7] = {ent_per_start_xoffset, ent_per_start_yoffset, ent_start_x,
                               ent_start_y,           ent_per_start_zoom,    ent_per_start_strength,
                               ent_start_rot};
// Positions of zoom and strength in the arrays above, the two values that have a lower limit.
constexpr int zoom_index = 4, strength_index = 5;

struct Values {
    double v[7];
};

// Turns the argument order of the public actions into column order: the offsets move ahead of x
// and y, and strength ahead of the rotation. A wrong order here would compile and swap camera
// values silently.
Values targets(double x, double y, double xoffset, double yoffset, double zoom, double rot,
               double strength) {
    return {{xoffset, yoffset, x, y, zoom, strength, rot}};
}

// Both zoom and strength are raised to their minimum here, whatever the caller computed; the other
// five values pass through unlimited.
void write_value(const TableRow& row, int k, double v) {
    if (k == zoom_index) v = std::max(camera_min_zoom, v);
    if (k == strength_index) v = std::max(camera_min_strength, v);
    row.set(value_cols[k], v);
}

void write_all(const TableRow& row, const Values& to) {
    for (int k = 0; k < 7; ++k) write_value(row, k, to.v[k]);
}

void keep_start(const TableRow& row) {
    for (int k = 0; k < 7; ++k) row.set(start_cols[k], row.get(value_cols[k]));
}

// Shared body of the shader start and stop. The first run checks the shader and sets the timer,
// then each unpaused run moves ent_shader_amount by one tween step until the end state is written
// and the action is completed.
void shader_fade(bool start, const Value& shader, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        // A start tests the shader it was given, a stop the one already on the record. The &&
        // keeps record(e) from being read when there is no row 0.
        const bool usable =
            record_exists(e) && shader_exists(start ? shader : record(e).get(ent_shader)) != 0;
        if (!usable) {
            sys_action_term();
            return;
        }
        if (start) sys_shader_init(e->ds_perspective, 0, shader);
        // Must come after sys_shader_init, which sets the fade timer to 0 and would wipe out this
        // value.
        record(e).set(ent_shader_timer, tween_timer_start(duration));
    }
    // The set-up above happens even during a pause; only the progress waits. Otherwise the first
    // run goes straight on to its first tween step.
    if (paused()) return;
    if (!record_exists(e)) {
        sys_action_term();
        return;
    }
    const TableRow row = record(e);
    const bool usable = shader_exists(row.get(ent_shader)) != 0;
    if (!usable) {
        // The shader can no longer be used (the render level was raised): nothing of the fade
        // could be seen, so it takes its end state and completes rather than hold the event.
        if (!(row.num(ent_shader_timer) >= 0 && row.num(ent_shader_timer) >= duration)) {
            row.set(ent_shader_timer, std::max(duration, 0.0));
            if (start) {
                row.set(ent_shader_amount, 1);
            } else {
                row.set(ent_shader, -1);
                sys_shader_release(e->ds_perspective, 0);
            }
        }
        sys_action_term();
        return;
    }
    const TweenStep s = tween_step(row, ent_shader_timer, duration, ease);
    if (s.state == tween_done) return;
    if (s.state == tween_running) {
        // At s.t = 0.25 a start shows the shader at 0.25 and a stop at 0.75.
        row.set(ent_shader_amount, start ? s.t : 1 - s.t);
        return;
    }
    if (start) {
        row.set(ent_shader_amount, 1);
    } else {
        // The stop detaches the shader only now, at the end of the fade, since the steps before it
        // still need the shader to draw with.
        row.set(ent_shader, -1);
        sys_shader_release(e->ds_perspective, 0);
    }
    sys_action_term();
}

}  // namespace

// Tweens all seven values from the start columns, filled once on the first run, to the targets.
// Since each step is computed from those columns and not from the last written value, nothing
// accumulates between frames.
void tavelo_perspective_modify(double x, double y, double xoffset, double yoffset, double zoom,
                               double rot, double strength, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        if (!record_exists(e)) {
            sys_action_term();
            return;
        }
        keep_start(record(e));
        record(e).set(ent_modify_timer, tween_timer_start(duration));
    }
    if (paused()) return;
    if (!record_exists(e)) {
        sys_action_term();
        return;
    }
    const TableRow row = record(e);
    const TweenStep s = tween_step(row, ent_modify_timer, duration, ease);
    if (s.state == tween_done) return;
    const Values to = targets(x, y, xoffset, yoffset, zoom, rot, strength);
    // The last step writes the targets themselves, so the camera lands on them exactly, whatever
    // the curve gave.
    if (s.state == tween_ended) {
        write_all(row, to);
        sys_action_term();
        return;
    }
    // The tween heads for the limited targets; write_value holds the limits on the way.
    Values tk = to;
    // Without this a target below the limit would be reached too early and the value would then
    // stand still. With a limit of 0.1, a zoom going from 1 to -0.8 would stop halfway: 1 - 1.8 *
    // 0.5 = 0.1.
    tk.v[zoom_index] = std::max(camera_min_zoom, tk.v[zoom_index]);
    tk.v[strength_index] = std::max(camera_min_strength, tk.v[strength_index]);
    for (int k = 0; k < 7; ++k) {
        const double from = row.num(start_cols[k]);
        // From 100 to 300 at s.t = 0.25 this gives 150.
        write_value(row, k, from + (tk.v[k] - from) * s.t);
    }
}

void tavelo_perspective_modify_direct(double x, double y, double xoffset, double yoffset,
                                      double zoom, double rot, double strength) {
    EngineObject* e = sys_engine();
    if (!record_exists(e)) return;
    const TableRow row = record(e);
    // The written values become the start of a modify still running, which goes on from them
    // toward its own targets.
    write_all(row, targets(x, y, xoffset, yoffset, zoom, rot, strength));
    // Has to follow the write, because it copies the current columns, limits included.
    keep_start(row);
}

// Hides a jump of the camera behind a fading picture of the old view. The first run only asks for
// a capture; sys_layer_draw_perspective copies the frame while ent_per_capture is 1; the next
// unpaused run moves the camera to the targets and clears the flag, and from then on the picture's
// alpha falls from 1 to 0.
void tavelo_perspective_replace(double x, double y, double xoffset, double yoffset, double zoom,
                                double rot, double strength, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    const Values to = targets(x, y, xoffset, yoffset, zoom, rot, strength);
    if (a == action_start) {
        if (!record_exists(e)) {
            sys_action_term();
            return;
        }
        const TableRow row = record(e);
        // A skipped event needs no picture: the targets are written at once and the shared timer
        // is put at its end.
        if (sys_event_skip()) {
            write_all(row, to);
            row.set(ent_modify_timer, std::max(duration, 0.0));
            sys_action_term();
            return;
        }
        row.set(ent_modify_timer, tween_timer_start(duration));
        const Value& kept = row.get(ent_per_snapshot);
        // A surface left from an earlier replace is used again. A new one takes the application
        // surface's size, or the display size when there is none, and is at least 1 by 1.
        if (!(kept.is_number() && kept.num() >= 0 && plat::surface_exists(kept.as_int()))) {
            const int app = plat::application_surface();
            const bool has_app = app >= 0 && plat::surface_exists(app);
            const int w = has_app ? plat::surface_get_width(app) : int(global.display_width);
            const int h = has_app ? plat::surface_get_height(app) : int(global.display_height);
            row.set(ent_per_snapshot, plat::surface_create(std::max(1, w), std::max(1, h)));
        }
        row.set(ent_per_snapshot_alpha, 1);
        row.set(ent_per_capture, 1);
        // Returns before any tween step, leaving the old camera values in place for the draw pass
        // to capture. Moving the camera here would put the new view into the picture.
        return;
    }
    if (paused()) return;
    if (!record_exists(e)) {
        sys_action_term();
        return;
    }
    const TableRow row = record(e);
    // The jump happens once, while the snapshot is still at full alpha.
    if (row.num(ent_per_capture) == 1) {
        write_all(row, to);
        row.set(ent_per_capture, 0);
    }
    const TweenStep s = tween_step(row, ent_modify_timer, duration, ease);
    if (s.state == tween_done) return;
    if (s.state == tween_running) {
        row.set(ent_per_snapshot_alpha, 1 - s.t);
        return;
    }
    row.set(ent_per_snapshot_alpha, 0);
    row.set(ent_per_capture, 0);
    entity_free_surface(row, ent_per_snapshot);
    sys_action_term();
}

// Completes in the run that starts it, so the event does not wait for the animation;
// sys_perspective_frame advances it afterwards.
void tavelo_perspective_anim_start(const Value& script, double duration, double loop,
                                   double reverse, double ease) {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    if (record_exists(e)) sys_anim_init(e->ds_perspective, 0, script, duration, loop, reverse, ease);
    sys_action_term();
}

void tavelo_perspective_anim_stop() {
    EngineObject* e = sys_engine();
    if (!e || sys_action_init() != action_start) return;
    if (record_exists(e)) sys_anim_term(e->ds_perspective, 0);
    sys_action_term();
}

void tavelo_perspective_shader_start(const Value& shader, double duration, double ease) {
    shader_fade(true, shader, duration, ease);
}

void tavelo_perspective_shader_stop(double duration, double ease) {
    // The -1 is only a filler: a stop reads the shader from the record.
    shader_fade(false, -1, duration, ease);
}

// Draws the replace snapshot first, then, when the record has a usable shader, a shaded copy of
// the application surface over the view. Nothing is drawn without a current event.
void sys_layer_draw_perspective() {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0 || !record_exists(e)) return;
    const TableRow row = record(e);
    const int app = plat::application_surface();
    const bool has_app = app >= 0 && plat::surface_exists(app);
    // Both copies cover the view the way the frame does: stretched over the display size.
    const double dw = global.display_width, dh = global.display_height;

    const Value& snap = row.get(ent_per_snapshot);
    if (snap.is_number() && snap.num() >= 0 && plat::surface_exists(snap.as_int())) {
        const int s = snap.as_int();
        if (row.num(ent_per_capture) == 1 && has_app) {
            // The application surface may have changed size since the snapshot was created, so the
            // sizes are matched before the copy.
            if (plat::surface_get_width(s) != plat::surface_get_width(app) ||
                plat::surface_get_height(s) != plat::surface_get_height(app))
                plat::surface_resize(s, plat::surface_get_width(app),
                                     plat::surface_get_height(app));
            plat::surface_copy(s, 0, 0, app);
        }
        plat::draw_surface_stretched_ext(s, e->room_xoffset, e->room_yoffset, dw, dh, colour_white,
                                         row.num(ent_per_snapshot_alpha));
    }

    if (shader_exists(row.get(ent_shader)) == 0) {
        // The working surface is kept only while a shader can be used; the -1 test avoids a
        // release on every unshaded frame.
        if (row.num(ent_per_surf) != -1) entity_free_surface(row, ent_per_surf);
        return;
    }
    const int w = std::max(1, has_app ? plat::surface_get_width(app) : int(dw));
    const int h = std::max(1, has_app ? plat::surface_get_height(app) : int(dh));
    int surf = row.get(ent_per_surf).as_int();
    // The handle is checked on every pass, because a stored number does not prove that the surface
    // still exists.
    if (row.num(ent_per_surf) < 0 || !plat::surface_exists(surf)) {
        surf = plat::surface_create(w, h);
        row.set(ent_per_surf, surf);
    } else if (plat::surface_get_width(surf) != w || plat::surface_get_height(surf) != h) {
        plat::surface_resize(surf, w, h);
    }
    if (has_app) plat::surface_copy(surf, 0, 0, app);
    sys_shader_perform(e->ds_perspective, 0);
    plat::draw_surface_stretched_ext(surf, e->room_xoffset, e->room_yoffset, dw, dh, colour_white, 1);
    // sys_shader_perform leaves the shader active, so without this later draws would go through it
    // too.
    plat::shader_reset();
}

// Spreads the zooms so that nearer layers grow more. For zoom 2 and strength 1 the excess is 1,
// giving 2 for bg, 2.625 for chr, 3.125 for emote and 3.75 for fg. At zoom 1 all four are equal;
// below 1 a small fixed excess replaces the negative one, which would reverse the order.
LayerZooms sys_layer_zooms(double zoom_bg, double strength_fg) {
    double excess = zoom_bg - 1;
    if (excess < 0) excess = 0.005;
    LayerZooms z;
    z.bg = zoom_bg;
    z.chr = zoom_bg + excess * 1.25 * (0.5 * strength_fg);
    z.emote = zoom_bg + excess * 1.5 * (0.75 * strength_fg);
    z.fg = zoom_bg + excess * 1.75 * strength_fg;
    return z;
}

// Answers 1 for a zoom of 0, an infinity or a NaN, so the scale columns never receive a division
// by zero.
double sys_zoom_inverse(double zoom) {
    if (zoom == 0 || !std::isfinite(zoom)) return 1;
    return 1 / zoom;
}

// Combines the record with its running animation into the engine's per_ values, then derives the
// layer strengths and zooms and the record's drawn columns. The record's own values are only read,
// so the animation's share does not build up from frame to frame.
void sys_perspective_frame(double view_x, double view_y) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const plat::Handle cam = e->ds_perspective;
    if (!plat::grid_exists(cam) || plat::grid_height(cam) < 1) return;
    auto num = [&](int col) { return plat::grid_get(cam, col, 0).num(); };
    // Neutral values for a frame without animation: 0 where the share is added, 1 where it
    // multiplies.
    double ax = 0, ay = 0, axo = 0, ayo = 0, arot = 0, azoom = 1, astrength = 1;
    if (sys_anim_perform(cam, 0) == 1) {
        ax = num(ent_anim_x);
        ay = num(ent_anim_y);
        axo = num(ent_per_anim_xoffset);
        ayo = num(ent_per_anim_yoffset);
        arot = num(ent_anim_rot);
        // The camera has no scale of its own, so the animation's x scale drives the zoom and its y
        // scale the strength.
        azoom = num(ent_anim_xscale);
        astrength = num(ent_anim_yscale);
    }
    e->per_x = num(ent_x) + ax;
    e->per_y = num(ent_y) + ay;
    e->per_xoffset = num(ent_per_xoffset) + axo;
    e->per_yoffset = num(ent_per_yoffset) + ayo;
    // Despite the names these are positions: per_x = 100 with a width of 1920 gives 1060.
    e->per_width = e->per_x + 0.5 * num(ent_width);
    e->per_height = e->per_y + 0.5 * num(ent_height);
    e->per_rot = num(ent_rot) + arot;
    // The animation's factors may overshoot below 0 (an elastic or back ease): the products keep
    // the record's own limits, so the stage is never mirrored or turned inside out.
    e->per_strength_fg = std::max(camera_min_strength, num(ent_per_strength) * astrength);
    e->per_strength_emote = 0.75 * e->per_strength_fg;
    e->per_strength_char = 0.5 * e->per_strength_fg;
    e->per_strength_bg = 0.25 * e->per_strength_fg;
    // Takes the full foreground strength, since sys_layer_zooms applies the 0.5 and 0.75 itself; a
    // reduced strength would be reduced twice.
    const LayerZooms z =
        sys_layer_zooms(std::max(camera_min_zoom, num(ent_per_zoom) * azoom), e->per_strength_fg);
    e->per_zoom_bg = z.bg;
    e->per_zoom_char = z.chr;
    e->per_zoom_emote = z.emote;
    e->per_zoom_fg = z.fg;

    plat::grid_set(cam, ent_drawn_width, 0, num(ent_width));
    plat::grid_set(cam, ent_drawn_height, 0, num(ent_height));
    plat::grid_set(cam, ent_drawn_x, 0, view_x + e->per_x);
    plat::grid_set(cam, ent_drawn_y, 0, view_y + e->per_y);
    // The drawn scale runs against the zoom: a background zoom of 2 gives 0.5, as the view then
    // covers half the width and height.
    const double inv = sys_zoom_inverse(e->per_zoom_bg);
    plat::grid_set(cam, ent_drawn_xscale, 0, inv);
    plat::grid_set(cam, ent_drawn_yscale, 0, inv);
    plat::grid_set(cam, ent_drawn_rot, 0, e->per_rot);
}
