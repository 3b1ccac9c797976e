// The registrations of the interaction kinds with the core: the button and option renderers
// (engine/interaction/button_renderer.cpp) and the release of the rows' owned cells.
#include "engine/interaction/renderers.h"

#include "engine/core/columns.h"
#include "engine/core/draw_bracket.h"
#include "engine/core/engine_object.h"
#include "engine/core/owned_cells.h"

// Serves button and option rows alike, so both tables must keep their text surface in the
// button_text_surf column.
void sys_button_release_row(const TableRow& row) {
    sys_release_cell(row, {button_text_surf, Owned::surface});
}

void sys_audio_release_row(const TableRow& row) {
    sys_release_cells(row, {{audio_handle, Owned::sound}, {audio_old_handle, Owned::sound}});
}

void sys_vox_release_row(const TableRow& row) {
    sys_release_cells(row, {{vox_sounds, Owned::list}, {vox_old_sounds, Owned::list}});
}

void interaction_register_renderers() {
    // The callback writes just these four slots and leaves the rest of the LayerRenderers it is
    // handed as they were.
    sys_layer_renderers_register([](LayerRenderers& r) {
        r.button = sys_layer_draw_button;
        r.button_legacy = sys_layer_draw_button_legacy;
        r.option = sys_layer_draw_option;
        r.option_legacy = sys_layer_draw_option_legacy;
    });
}

void interaction_register_cleanup() {
    // A member pointer names the field and not the table it holds now, so the registration stays
    // good when the field gets a new handle, as happens in tavelo_vox_stop.
    sys_object_clear_register(&EngineObject::ds_button, sys_button_release_row);
    sys_object_clear_register(&EngineObject::ds_option, sys_button_release_row);
    sys_object_clear_register(&EngineObject::ds_audio, sys_audio_release_row);
    sys_object_clear_register(&EngineObject::ds_vox, sys_vox_release_row);
}
