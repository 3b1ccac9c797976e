// The effect pass: every effect present when the pass begins is performed exactly once per
// frame, in table order, with the view's top-left as its input position.
#include "engine/motion/effects_pass.h"

#include "engine/core/draw_bracket.h"
#include "engine/core/engine_object.h"
#include "engine/motion/effect.h"

void sys_layer_draw_effect() {
    EngineObject* e = sys_engine();
    if (!e || e->event_current < 0 || !plat::grid_exists(e->ds_effect)) return;
    const int present = plat::grid_height(e->ds_effect);
    int row = 0;
    for (int done = 0; done < present; ++done) {
        const plat::Handle before = e->ds_effect;
        const int rows = plat::grid_height(before);
        if (!plat::grid_exists(before) || row >= rows) break;
        sys_effect_perform(row, e->room_xoffset, e->room_yoffset);
        // A row that ended was removed, and the next one has moved into its place.
        if (e->ds_effect != before) break;  // the last row went: the table is a new, empty one
        if (plat::grid_height(e->ds_effect) >= rows) ++row;
    }
}

void motion_register_renderers() {
    sys_layer_renderers_register([](LayerRenderers& r) { r.effect = sys_layer_draw_effect; });
}

void motion_register_cleanup() {
    sys_object_clear_register(&EngineObject::ds_effect, sys_effect_release_row);
}
