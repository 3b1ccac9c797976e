// The entity operations of characters: the creates and the replace (faces, renames, facing) are
// the kind's own; the rest are the shared operations of engine/entity/entity_ops.h. As for every
// visible kind, each action resolves its rows afresh at set-up and at each per-step run and keeps
// its state in the row's own columns; a per-step run that finds none of its rows any more
// completes the action.
#include "engine/stage/character.h"

#include <algorithm>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/scaling.h"
#include "engine/core/utilities.h"
#include "engine/motion/anim.h"
#include "engine/motion/deform.h"
#include "engine/motion/shader_uniforms.h"
#include "engine/motion/transition.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/compositor.h"
#include "platform/draw.h"

// Runs characters as rows of one table, with their creation, replacement and release worked out
// here and the other operations handed to shared entity code through pick. Creating and replacing
// are called again at each step: the start step writes the row and falls through to the per-step
// part, which finds the row again by name, advances it and ends the action when its timer is
// through. A replace stores the old look in start columns and a fade surface, and each later step
// blends from those toward the new body. The release routine serves both destroying and outside
// callers. Face frame counts never drop below 1, so a last frame index taken from them is never
// negative.
int char_face_frames(int sprite) {
    return plat::sprite_exists(sprite) ? std::max(1, plat::sprite_get_number(sprite)) : 1;
}

namespace {

using plat::Value;

std::vector<int> walk(EngineObject* e, const Value& name) {
    return entity_walk(e->ds_character, name, tavelo_type_char);
}

TableRow row_of(EngineObject* e, int r) { return {e->ds_character, r}; }

// Passes a pointer to the table member instead of the handle in it, so no engine object is needed
// here and the handle is read only when the shared operation applies the pointer to one.
EntityPick pick(const Value& name) {
    return entity_pick(&EngineObject::ds_character, tavelo_type_char, name);
}

bool paused() { return global.tavelo_pause == 1; }

// Measures the sprite itself, not the width and height cells of a row, against both the current
// and the initial display size.
ScaleFactors fit(int sprite, double mode) {
    return scale_factors(mode, plat::sprite_get_width(sprite), plat::sprite_get_height(sprite),
                         global.display_width, global.display_height, global.display_width_init,
                         global.display_height_init);
}

// Used for surface sizes: a body 0 pixels wide still asks for a surface 1 pixel wide. The size
// cells of the row take the plain sprite size instead.
int body_w(int sprite) { return std::max(1, plat::sprite_get_width(sprite)); }
int body_h(int sprite) { return std::max(1, plat::sprite_get_height(sprite)); }

// ---- Creation ----

struct Faces {
    // The defaults mean no face at all. In a replace, -1 in any of the four fields keeps the cell
    // as it is.
    int idle = value_none, talk = value_none;
    double x = 0, y = 0;
};

// Shared by both creates; ext decides whether the caller's scaling is passed on. The start step
// also performs the first piece of the transition, unless the game is paused.
void create(const Value& name, int body, const Faces& face, bool ext, double xorig, double yorig,
            double x, double y, double z, double scaling, double flip, double face_pause,
            const Value& trans, double trans_duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    if (a == action_start) {
        const int r = sys_grid_append(e->ds_character);
        // When the table gives no row, the action ends at once and no character is made.
        if (r < 0) {
            sys_action_term();
            return;
        }
        const TableRow row = row_of(e, r);
        entity_row_start(row, name, body, ext, xorig, yorig, x, y, z);
        // The kind's own values.
        row.set(char_face_idle, face.idle);
        row.set(char_face_talk, face.talk);
        row.set(char_face_x, face.x);
        row.set(char_face_y, face.y);
        row.set(char_face_pause, face_pause);
        row.set(char_face_timer, 0);
        row.set(char_face_frame, 0);
        // Index of the last idle frame: a face of 4 frames gives 3, a missing face gives 0.
        row.set(char_face_last, char_face_frames(face.idle) - 1);
        // The attachment table starts with its columns but no rows. The row owns it, and
        // release_row destroys it along with the surfaces.
        row.set(char_attachments, plat::grid_create(width_attachment, 0));
        row.set(char_speaker, 0);
        row.set(char_surf, plat::surface_create(body_w(body), body_h(body)));
        sys_scale_init(e->ds_character, r, global.display_width, global.display_height,
                       global.display_width_init, global.display_height_init,
                       ext ? scaling : value_none);
        // Mirrors by turning the sign of the scale the cell holds at this point, so 0.5 becomes
        // -0.5 and the size stays. Any flip other than 1 leaves it alone.
        if (flip == 1) row.set(ent_offset_xscale, -row.num(ent_offset_xscale));
        row.set(ent_trans_script, -1);
        sys_trans_init(e->ds_character, r, trans, trans_duration, 0);
        // Sorting can move rows, so r and row of this block may point at another character
        // afterwards. The code below therefore looks the row up again.
        sys_grid_sort_depth(e->ds_character);
    }
    // A pause holds back only the transition: the start step above has already built the row, and
    // later steps go on from it.
    if (paused()) return;
    // The creates append without a lookup, so the name may already stand on an earlier row whose
    // entrance is over: the action follows the first row of the name still entering, and
    // completes when there is none (waiting on the earlier row would never end).
    const int r = entity_entering_row(e->ds_character, name);
    if (r < 0) {
        sys_action_term();
        return;
    }
    sys_trans_perform(e->ds_character, r, ease);
    const TableRow row = row_of(e, r);
    if (row.num(ent_trans_timer) >= row.num(ent_trans_duration)) sys_action_term();
}

// ---- Replace ----

struct ReplaceArgs {
    // With ext false, replace ignores the new name, the origins, the scaling and the face pause;
    // body, face and flip count in both forms.
    bool ext = false;
    Value new_name = -1;
    int body = -1;
    Faces face;
    double xorig = 0, yorig = 0, scaling = value_none, flip = 0, face_pause = 0;
};

// The value a "-1 keeps" argument leaves in the cell.
void set_or_keep(const TableRow& row, int col, double v) {
    if (v != -1) row.set(col, v);
}

// Zero counts as positive, so multiplying by the result never wipes out a scale.
double sign_of(double v) { return v < 0 ? -1 : 1; }

// Works on one character, the first row of the walk. Targets are computed afresh at each step from
// the start columns and the new body, so nothing but the row has to be remembered between steps.
void replace(const Value& name, const ReplaceArgs& in, double duration, double ease) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle || sys_action_done()) return;
    // Only the number -1 keeps the name; a text is taken as a new name whatever it says.
    const bool renames = in.ext && !(in.new_name.is_number() && in.new_name.num() == -1);
    // Later steps find the row under the name it carries from the set-up on.
    const Value& now = renames ? in.new_name : name;
    if (a == action_start) {
        // The "all" name yields an empty list here and in the per-step lookup, so such a replace
        // ends without touching a row.
        const std::vector<int> rows = entity_is_all(name) ? std::vector<int>{} : walk(e, name);
        if (rows.empty()) {
            sys_action_term();
            return;
        }
        const TableRow row = row_of(e, rows.front());
        // Has to come before the row gets its new body, while char_surf still belongs to the old
        // look. The size handed over is that of the new body.
        entity_fade_from_surface(row, char_surf, body_w(in.body), body_h(in.body));
        sys_char_composite_forget(row.get(char_surf).as_int());  // the resize cleared it
        entity_free_surface(row, ent_def_surf);
        // The start values are the current ones, not the old targets. A replace that interrupts
        // another at an origin of 30, on its way from 20 to 40, goes on from 30 without a jump.
        row.set(ent_start_xorig, row.get(ent_xorig));
        row.set(ent_start_yorig, row.get(ent_yorig));
        row.set(ent_start_offset_xscale, row.get(ent_offset_xscale));
        if (in.ext) row.set(ent_start_offset_yscale, row.get(ent_offset_yscale));
        row.set(ent_fade_alpha, 0);
        // The old name finds nothing of this row from here on, which is why the lookup further
        // down uses now.
        if (renames) row.set(ent_id, in.new_name);
        row.set(ent_sprite, in.body);
        row.set(ent_width, plat::sprite_get_width(in.body));
        row.set(ent_height, plat::sprite_get_height(in.body));
        set_or_keep(row, char_face_idle, in.face.idle);
        set_or_keep(row, char_face_talk, in.face.talk);
        set_or_keep(row, char_face_x, in.face.x);
        set_or_keep(row, char_face_y, in.face.y);
        if (in.ext) row.set(char_face_pause, in.face_pause);
        row.set(char_face_timer, 0);
        row.set(char_face_frame, 0);
        // Reads the cell back instead of using the argument: with -1 the old face was kept, and
        // its frames are the ones to count.
        row.set(char_face_last, char_face_frames(row.get(char_face_idle).as_int()) - 1);
        row.set(ent_replace_timer, tween_timer_start(duration));
    }
    // The set-up is done even in a pause; only the fade waits.
    if (paused()) return;
    const std::vector<int> rows = entity_is_all(now) ? std::vector<int>{} : walk(e, now);
    if (rows.empty()) {
        sys_action_term();
        return;
    }
    const TableRow row = row_of(e, rows.front());
    // Targets, measured on the new body without touching the row's current values. The facing
    // at the start is kept unless flip turns the character round.
    const int spr = row.get(ent_sprite).as_int();
    const double w = row.num(ent_width), h = row.num(ent_height);
    const double turn = in.flip == 1 ? -1 : 1;
    // Taken from the start column because the current scale changes sign halfway through a turn. A
    // facing read from it would flip the target in the middle of the fade.
    const double start_x = row.num(ent_start_offset_xscale);
    double to_xorig, to_yorig, to_xs, to_ys = 1;
    if (in.ext) {
        const ScaleFactors f = fit(spr, in.scaling);
        to_xorig = origin_from_code(in.xorig, w);
        to_yorig = origin_from_code(in.yorig, h);
        // The fit gives the size, the start gives the facing. From -0.8 with a fit of 0.5, flip 1
        // leads to 0.5 and flip 0 to -0.5.
        to_xs = f.x * sign_of(start_x) * turn;
        to_ys = f.y;
    } else {
        // The simple form takes the origin set in the new sprite and keeps the size of the old
        // scale: -0.8 turned round becomes 0.8. The vertical scale is not touched.
        to_xorig = plat::sprite_get_xoffset(spr);
        to_yorig = plat::sprite_get_yoffset(spr);
        to_xs = start_x * turn;
    }
    const TweenStep s = tween_step(row, ent_replace_timer, duration, ease);
    if (s.state == tween_done) return;
    // Blends from the stored start, not from the last value, so errors do not add up: from 20 to
    // 40 at 0.25 gives 25. The ending step writes the target itself, so the result is exact
    // whatever the ease returns.
    auto ease_col = [&](int col, int start, double target) {
        const double from = row.num(start);
        row.set(col, s.state == tween_ended ? target : from + (target - from) * s.t);
    };
    ease_col(ent_xorig, ent_start_xorig, to_xorig);
    ease_col(ent_yorig, ent_start_yorig, to_yorig);
    ease_col(ent_offset_xscale, ent_start_offset_xscale, to_xs);
    if (in.ext) ease_col(ent_offset_yscale, ent_start_offset_yscale, to_ys);
    if (s.state == tween_running) {
        row.set(ent_fade_alpha, s.t);
        return;
    }
    // Set outright, as the ending step skips the branch that copies the eased amount.
    row.set(ent_fade_alpha, 1);
    // During an event skip the fade source is kept (drawn at alpha 0) for the next replace.
    if (!sys_event_skip()) {
        entity_free_surface(row, ent_fade_surf);
        entity_free_surface(row, ent_def_fade_surf);
    }
    sys_action_term();
}

// Everything a character row holds beyond its cells: its surfaces, motion tables and the
// attachment table with each attachment's own surfaces and tables.
void release_row(const TableRow& row) {
    // The attachments' own resources go before their table, because the handles to them are stored
    // in its cells. A cell that holds no existing table skips the loop.
    entity_free_surface(row, char_surf);
    entity_free_surface(row, ent_fade_surf);
    entity_release_motion(row);
    const Value& att = row.get(char_attachments);
    if (att.is_number() && att.num() >= 0 && plat::grid_exists(att.as_int())) {
        const plat::Handle t = att.as_int();
        for (int r = 0; r < plat::grid_height(t); ++r) entity_release_motion({t, r});
    }
    entity_destroy_grid(row, char_attachments);
}

}  // namespace

// Gives code outside this file the same release that destroying a character uses, so both free the
// same things.
void sys_char_release_row(const TableRow& row) { release_row(row); }

void tavelo_char_modify_ext(const Value& name, double x, double y, double z, double xscale,
                            double yscale, double rot, const Value& col1, const Value& col2,
                            const Value& col3, const Value& col4, double alpha, double duration,
                            double ease) {
    entity_modify_ext(pick(name), x, y, z, xscale, yscale, rot, col1, col2, col3, col4, alpha,
                      duration, ease);
}

void tavelo_char_modify_style(const Value& name, const Value& col1, const Value& col2,
                              const Value& col3, const Value& col4, double alpha,
                              double duration, double ease) {
    entity_modify_style(pick(name), col1, col2, col3, col4, alpha, duration, ease);
}

void tavelo_char_modify_pos(const Value& name, double x, double y, double z, double scale,
                            double rot, double duration, double ease) {
    entity_modify_pos(pick(name), x, y, z, scale, rot, duration, ease);
}

// Takes no duration or ease, since the values are not approached over time.
void tavelo_char_modify_direct(const Value& name, double x, double y, double z, double xscale,
                               double yscale, double rot) {
    entity_modify_direct(pick(name), x, y, z, xscale, yscale, rot);
}

void tavelo_char_create_ext(const Value& name, int body, int face_idle, int face_talk,
                            double xorig, double yorig, double x, double y, double z,
                            double face_x, double face_y, double scaling, double flip,
                            double face_pause, const Value& trans, double trans_duration,
                            double ease) {
    create(name, body, {face_idle, face_talk, face_x, face_y}, true, xorig, yorig, x, y, z,
           scaling, flip, face_pause, trans, trans_duration, ease);
}

// The origins passed as 0 and the scaling of value_none fill places that the simple form has no
// arguments for; the idle hold comes from the shared default of 3 seconds.
void tavelo_char_create(const Value& name, int body, int face_idle, int face_talk, double x,
                        double y, double z, double face_x, double face_y, double flip,
                        const Value& trans, double trans_duration, double ease) {
    create(name, body, {face_idle, face_talk, face_x, face_y}, false, 0, 0, x, y, z, value_none,
           flip, char_face_pause_default, trans, trans_duration, ease);
}

void tavelo_char_replace_ext(const Value& name, const Value& new_name, int body, int face_idle,
                             int face_talk, double xorig, double yorig, double face_x,
                             double face_y, double scaling, double flip, double face_pause,
                             double duration, double ease) {
    ReplaceArgs in;
    in.ext = true;
    in.new_name = new_name;
    in.body = body;
    in.face = {face_idle, face_talk, face_x, face_y};
    in.xorig = xorig;
    in.yorig = yorig;
    in.scaling = scaling;
    in.flip = flip;
    in.face_pause = face_pause;
    replace(name, in, duration, ease);
}

// Leaves the fields of the extended form at their defaults. With ext false the name and the face
// pause stay as they are.
void tavelo_char_replace(const Value& name, int body, int face_idle, int face_talk,
                         double face_x, double face_y, double flip, double duration,
                         double ease) {
    ReplaceArgs in;
    in.body = body;
    in.face = {face_idle, face_talk, face_x, face_y};
    in.flip = flip;
    replace(name, in, duration, ease);
}

// The shared code cannot know what a character row owns, so it is given release_row for that. The
// second function lets it store a table handle back in the engine object.
void tavelo_char_destroy(const Value& name, const Value& trans, double trans_duration,
                         double ease) {
    entity_destroy(pick(name), trans, trans_duration, ease, release_row,
                   [](EngineObject& e, plat::Handle t) { e.ds_character = t; });
}

void tavelo_char_anim_start(const Value& name, const Value& script, double duration, double loop,
                            double reverse, double ease) {
    entity_anim_start(pick(name), script, duration, loop, reverse, ease);
}

void tavelo_char_anim_stop(const Value& name) { entity_anim_stop(pick(name)); }

void tavelo_char_deform_start(const Value& name, const Value& script, double duration,
                              double loop, double reverse, double ease) {
    entity_deform_start(pick(name), script, duration, loop, reverse, ease);
}

void tavelo_char_deform_stop(const Value& name) { entity_deform_stop(pick(name)); }

void tavelo_char_shader_start(const Value& name, const Value& shader, double duration,
                              double ease) {
    entity_shader_start(pick(name), shader, duration, ease);
}

void tavelo_char_shader_stop(const Value& name, double duration, double ease) {
    entity_shader_stop(pick(name), duration, ease);
}
