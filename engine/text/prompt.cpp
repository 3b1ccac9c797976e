// The prompt operations on the entity kit: a prompt is a sprite kind whose column 1 holds its
// auto sprite (the one the scaling modes measure) and whose size and plain origin come from its
// wait sprite. Moves start from the drawn corner and know follow mode; the replace swaps all
// three sprites, fading out the one its last drawn mode showed.
#include "engine/text/prompt.h"

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "engine/core/scaling.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/prompt_renderer.h"
#include "engine/text/text_action.h"
#include "platform/draw.h"

using plat::Value;

namespace {

// The table is named by member pointer rather than by handle, so it is read from the engine object
// at lookup time; the destroy below can store a new handle in ds_prompt without leaving a stale
// one here.
EntityPick pick(const Value& id) {
    return entity_pick(&EngineObject::ds_prompt, tavelo_type_prompt, id);
}

// Shared by the ext and pos modifies, so both treat the start corner and follow mode alike; the
// style and direct forms do not take it.
const EntityModifyKind move_kind{true, true, true, nullptr, nullptr, nullptr};

// Both create forms end here and differ in ext. The wait sprite goes in twice: to the entity kit
// as the sprite of the new row, and to its own prompt column for the renderer.
void create(const Value& id, const Value& trigger, int wait, int active, int autos, bool ext,
            double xorig, double yorig, double x, double y, double z, double scaling,
            const Value& trans, double duration, double ease) {
    entity_create(&EngineObject::ds_prompt, id, wait, ext, xorig, yorig, x, y, z,
                  scaling, trans, duration, ease, [&](const TableRow& row) {
                      row.set(ent_sprite_auto, autos);
                      row.set(prompt_sprite_wait, wait);
                      row.set(prompt_sprite_active, active);
                      row.set(prompt_trigger, trigger);
                      // Until a first pass is drawn the mode reads auto, so a replace issued
                      // before that fades out the auto sprite.
                      row.set(prompt_mode, prompt_mode_auto);
                  });
}

// ---- Replace ----

struct ReplaceArgs {
    // Both public replaces fill this struct by position. Origins, scaling, duration and ease are
    // neighbouring doubles, so reordering the fields would still compile and silently swap values.
    Value id, trigger;
    int wait = -1, active = -1, autos = -1;
    bool ext = false;
    double xorig = 0, yorig = 0, scaling = value_none, duration = 0, ease = 1;
};

// A mode that is neither auto nor active falls to the wait sprite, the same choice the renderer
// makes when it draws.
int shown_sprite(const TableRow& row) {
    const int mode = row.get(prompt_mode).as_int();
    return row.get(mode == prompt_mode_auto     ? ent_sprite_auto
                   : mode == prompt_mode_active ? prompt_sprite_active
                                                : prompt_sprite_wait)
        .as_int();
}

// Runs once, at the start step: it records where the tween begins and then overwrites the row, so
// each old value has to be read before its column is set.
void replace_start(const TableRow& row, const ReplaceArgs& a) {
    entity_free_surface(row, ent_def_surf);
    row.set(ent_start_xorig, row.get(ent_xorig));
    row.set(ent_start_yorig, row.get(ent_yorig));
    // Only the ext form tweens the display-fit scale, so the plain form needs no start values for
    // it.
    if (a.ext) {
        row.set(ent_start_offset_xscale, row.get(ent_offset_xscale));
        row.set(ent_start_offset_yscale, row.get(ent_offset_yscale));
    }
    // This must come before the three sprite columns are set below, or the prompt would fade from
    // one of its new sprites.
    row.set(ent_fade_sprite, shown_sprite(row));
    row.set(ent_fade_alpha, 0);
    row.set(ent_sprite_auto, a.autos);
    row.set(prompt_sprite_wait, a.wait);
    row.set(prompt_sprite_active, a.active);
    // The new size is in the row before the first advance, where the ext form resolves its origin
    // codes against it.
    row.set(ent_width, plat::sprite_get_width(a.wait));
    row.set(ent_height, plat::sprite_get_height(a.wait));
    if (a.ext && !(a.trigger.is_number() && a.trigger.num() == value_unset))
        row.set(prompt_trigger, a.trigger);
    row.set(ent_replace_timer, tween_timer_start(a.duration));
}

// Called again for each step of the action. The start step records and then goes straight on to
// the first advance; later steps only look the row up and advance.
void replace(const ReplaceArgs& a) {
    EngineObject* e = sys_engine();
    if (!e) return;
    const int step = sys_action_init();
    if (step == action_idle) return;
    auto find = [&]() -> int {
        // With id_all nothing is found, so the start step ends the action without touching a
        // prompt.
        if (entity_is_all(a.id)) return -1;  // a replace addresses one prompt
        const EntityRows at = pick(a.id).find(*e);
        return at.empty() ? -1 : at.rows.front();
    };
    if (step == action_start) {
        const int r = find();
        if (r < 0) {
            sys_action_term();
            return;
        }
        replace_start(TableRow{e->ds_prompt, r}, a);
    }
    // The undefined language matches any text language, so only a finished action or the pause
    // stops the step here. The action is not ended, and a paused replace can go on later.
    if (!text_action_live(*e, Value())) return;
    // The row is looked up afresh in each step because the prompt may have been destroyed or moved
    // to another row since the last one; if it is gone, the action ends.
    const int r = find();
    if (r < 0) {
        sys_action_term();
        return;
    }
    const TableRow row{e->ds_prompt, r};
    const int wait = row.get(prompt_sprite_wait).as_int();
    const int autos = row.get(ent_sprite_auto).as_int();
    EntityReplaceTargets to;
    // The plain form eases to the wait sprite's own origin: with an offset of 16, the x origin
    // ends at 16. The ext form turns its code into a position within the width just recorded.
    to.xorig = a.ext ? origin_from_code(a.xorig, row.num(ent_width)) : plat::sprite_get_xoffset(wait);
    to.yorig = a.ext ? origin_from_code(a.yorig, row.num(ent_height)) : plat::sprite_get_yoffset(wait);
    if (a.ext) {
        // The fit is measured on the auto sprite although size and origin follow the wait sprite,
        // so sprites of different sizes scale by the auto one.
        const ScaleFactors f = scale_factors(
            a.scaling, plat::sprite_get_width(autos), plat::sprite_get_height(autos),
            global.display_width, global.display_height, global.display_width_init,
            global.display_height_init);
        to.fit = true;
        to.fit_x = f.x;
        to.fit_y = f.y;
    }
    if (entity_replace_advance(row, to, false, a.duration, a.ease) == tween_ended)
        sys_action_term();
}

}  // namespace

void tavelo_prompt_create_ext(const Value& id, const Value& trigger, int wait, int active,
                              int autos, double xorig, double yorig, double x, double y,
                              double z, double scaling, const Value& trans, double duration,
                              double ease) {
    create(id, trigger, wait, active, autos, true, xorig, yorig, x, y, z, scaling, trans,
           duration, ease);
}

void tavelo_prompt_create(const Value& id, int wait, int active, int autos, double x, double y,
                          double z, const Value& trans, double duration, double ease) {
    // The zero origins are placeholders that go along with ext being false.
    create(id, id_all, wait, active, autos, false, 0, 0, x, y, z, value_none, trans, duration,
           ease);
}

void tavelo_prompt_modify_ext(const Value& id, double x, double y, double z, double xscale,
                              double yscale, double rot, const Value& col1, const Value& col2,
                              const Value& col3, const Value& col4, double alpha,
                              double duration, double ease) {
    // A negative duration becomes 0 here, so -0.5 acts as an instant change; create and destroy
    // hand theirs on as given.
    entity_modify_ext(pick(id), x, y, z, xscale, yscale, rot, col1, col2, col3, col4, alpha,
                      text_duration(duration), ease, move_kind);
}

void tavelo_prompt_modify_style(const Value& id, const Value& col1, const Value& col2,
                                const Value& col3, const Value& col4, double alpha,
                                double duration, double ease) {
    entity_modify_style(pick(id), col1, col2, col3, col4, alpha, text_duration(duration), ease);
}

void tavelo_prompt_modify_pos(const Value& id, double x, double y, double z, double scale,
                              double rot, double duration, double ease) {
    entity_modify_pos(pick(id), x, y, z, scale, rot, text_duration(duration), ease, move_kind);
}

void tavelo_prompt_modify_direct(const Value& id, double x, double y, double z, double xscale,
                                 double yscale, double rot) {
    entity_modify_direct(pick(id), x, y, z, xscale, yscale, rot);
}

void tavelo_prompt_replace_ext(const Value& id, const Value& trigger, int wait, int active,
                               int autos, double xorig, double yorig, double scaling,
                               double duration, double ease) {
    replace({id, trigger, wait, active, autos, true, xorig, yorig, scaling,
             text_duration(duration), ease});
}

void tavelo_prompt_replace(const Value& id, int wait, int active, int autos, double duration,
                           double ease) {
    // The -1 trigger is never examined, since replace_start tests ext first; the prompt keeps its
    // trigger.
    replace({id, -1, wait, active, autos, false, 0, 0, value_none, text_duration(duration), ease});
}

void tavelo_prompt_destroy(const Value& id, const Value& trans, double duration, double ease) {
    // Sprites are assets the prompt does not own, so only the motion data is released with a row.
    // The lambda stores the table handle the kit passes back, which later lookups then use.
    entity_destroy(pick(id), trans, duration, ease, entity_release_motion,
                   [](EngineObject& eo, plat::Handle t) { eo.ds_prompt = t; });
}
