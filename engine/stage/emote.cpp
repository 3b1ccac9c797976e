// Emote creates and the emote renderer. A create finds its row by id afresh at every step (the
// table is re-sorted by every create and rows are deleted as emotes end); the frame position
// advances in the step, inside the action, so it stops while the engine is paused.
#include "engine/stage/emote.h"

#include <algorithm>
#include <cmath>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/geometry.h"
#include "engine/core/queries.h"
#include "engine/core/utilities.h"
#include "engine/entity/entity_ops.h"
#include "engine/stage/renderers.h"
#include "engine/entity/placement.h"
#include "platform/draw.h"

namespace {

using plat::Value;

// The defaults are what tavelo_emote_create uses: natural size, no rotation, white and opaque.
struct Style {
    double xscale = 1, yscale = 1, rot = 0;
    Value col[4] = {colour_white, colour_white, colour_white, colour_white};
    double alpha = 1;
};

// Returns -1 when the table is missing, the lookup gives no number, or the row lies outside the
// table, so callers need only test the sign.
int find_row(const EngineObject* e, const Value& id) {
    if (!plat::grid_exists(e->ds_emote)) return -1;
    const Value found = tavelo_get_index(id, tavelo_type_emote);
    if (!found.is_number()) return -1;
    const int r = found.as_int();
    return r >= 0 && r < plat::grid_height(e->ds_emote) ? r : -1;
}

// Runs once per step of the event. The starting run adds the row and then goes on to the frame
// advance below, so an emote can already move in the step that creates it.
void create(const Value& id, int sprite, bool ext, double xorig, double yorig, double x, double y,
            double z, const Style& style, double speed) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int a = sys_action_init();
    if (a == action_idle) return;
    if (a == action_start) {
        const int r = sys_grid_append(e->ds_emote);
        // Ends the action when no row could be added, since no emote exists whose last frame could
        // complete it.
        if (r < 0) {
            sys_action_term();
            return;
        }
        const TableRow row{e->ds_emote, r};
        row.set(ent_id, id);
        row.set(ent_sprite, sprite);
        row.set(ent_width, plat::sprite_get_width(sprite));
        row.set(ent_height, plat::sprite_get_height(sprite));
        row.set(ent_x, x);
        row.set(ent_y, y);
        row.set(ent_z, z);
        row.set(ent_emote_frame, 0);
        row.set(ent_xscale, style.xscale);
        row.set(ent_yscale, style.yscale);
        row.set(ent_rot, style.rot);
        for (int k = 0; k < 4; ++k) row.set(ent_col1 + k, style.col[k]);
        row.set(ent_alpha, style.alpha);
        // Explicit origins go through sys_orig_init, while the plain create copies the sprite's
        // own offsets and ignores the xorig and yorig arguments.
        if (ext) {
            sys_orig_init(e->ds_emote, r, xorig, yorig);
        } else {
            row.set(ent_xorig, plat::sprite_get_xoffset(sprite));
            row.set(ent_yorig, plat::sprite_get_yoffset(sprite));
        }
        // Frames count from 0, so a sprite with 4 frames stores 3.
        row.set(emote_last_frame, plat::sprite_get_number(sprite) - 1);
        // Sorting may move the new row, so r is not valid beyond this point and the step below
        // looks the row up by id.
        sys_grid_sort_depth(e->ds_emote);
    }
    // Placed after the set-up, so an emote started during a pause gets its row but stays on frame
    // 0 until the pause ends.
    if (global.tavelo_pause == 1) return;
    // A create that has completed leaves alone any later emote given the same id.
    if (sys_action_done()) return;
    const int r = find_row(e, id);
    // A row that has gone leaves nothing to advance, and this return does not end the action.
    if (r < 0) return;
    const TableRow row{e->ds_emote, r};
    const double last = row.num(emote_last_frame);
    double pos = row.num(ent_emote_frame);
    if (!(pos > last)) {
        // Skipping jumps to last + 1, which passes the end test below in the same step. Otherwise,
        // with speed 1 and a rate of 0.5, the position grows by 0.5 per step.
        pos = sys_action_skip() ? last + 1 : pos + speed * e->room_image_rate;
        row.set(ent_emote_frame, pos);
    }
    // The comparison is strict, so reaching the last frame does not end the emote. With last at 3
    // and steps of 0.5, it survives position 3 and is removed at 3.5. A speed of 0 never gets
    // there, leaving the skip to end it.
    if (pos > last) {
        // The table handle has to be taken from the result. The action ends in the same step, and
        // later runs stop at the sys_action_done check.
        e->ds_emote = sys_grid_delete(e->ds_emote, r);
        sys_action_term();
    }
}

}  // namespace

void tavelo_emote_create_ext(const Value& id, int sprite, double xorig, double yorig, double x,
                             double y, double z, double xscale, double yscale, double rot,
                             const Value& col1, const Value& col2, const Value& col3,
                             const Value& col4, double alpha, double speed) {
    Style s;
    s.xscale = xscale;
    s.yscale = yscale;
    s.rot = rot;
    // The corners keep their argument order, which is the order in which create writes them to the
    // columns from ent_col1 on.
    s.col[0] = col1;
    s.col[1] = col2;
    s.col[2] = col3;
    s.col[3] = col4;
    s.alpha = alpha;
    create(id, sprite, true, xorig, yorig, x, y, z, s, speed);
}

void tavelo_emote_create(const Value& id, int sprite, double x, double y, double z,
                         double speed) {
    // The two zeros are placeholders for the origin, which create does not read when ext is false.
    create(id, sprite, false, 0, 0, x, y, z, Style{}, speed);
}

void sys_layer_draw_emote() {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0 || !plat::grid_exists(e->ds_emote)) return;
    const plat::Handle t = e->ds_emote;
    for (int r = 0; r < plat::grid_height(t); ++r) {
        const TableRow row{t, r};
        if (row.get(ent_id) == Value(-1)) continue;
        // The source is filled from the row's base columns alone; the renderer runs no animation,
        // deformation or shader step for emotes.
        StageSource s;
        s.x = row.num(ent_x);
        s.y = row.num(ent_y);
        s.z = row.num(ent_z);
        s.xorig = row.num(ent_xorig);
        s.yorig = row.num(ent_yorig);
        s.xscale = row.num(ent_xscale);
        s.yscale = row.num(ent_yscale);
        s.rot = row.num(ent_rot);
        const StagePlacement p = stage_place(*e, s, e->per_zoom_emote, e->per_strength_emote);
        const double w = row.num(ent_width), h = row.num(ent_height);
        // Records the drawn geometry in the row with the full sprite size, as emotes have no crop.
        stage_write_drawn(row, p, 0, 0, w, h);
        // A negative position (a negative speed) holds the first frame.
        const int frame = int(std::max(0.0, std::floor(row.num(ent_emote_frame))));
        plat::draw_sprite_general(row.get(ent_sprite).as_int(), frame, 0, 0, w, h, p.x, p.y,
                                  p.xscale, p.yscale, p.rot, colour_bits(row.get(ent_col1)),
                                  colour_bits(row.get(ent_col2)), colour_bits(row.get(ent_col3)),
                                  colour_bits(row.get(ent_col4)), row.num(ent_alpha));
    }
}

// Level 2 draws emotes exactly as the other levels do.
void sys_layer_draw_emote_legacy() { sys_layer_draw_emote(); }
