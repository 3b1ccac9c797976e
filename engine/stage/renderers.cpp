// The stage's registrations with the core: its slots of the draw bracket and the release of its
// rows in the engine object's clear.
#include "engine/stage/renderers.h"

#include "engine/core/columns.h"
#include "engine/core/draw_bracket.h"
#include "engine/core/engine_object.h"
#include "engine/core/owned_cells.h"
#include "engine/stage/camera.h"

namespace {

// The camera row's surface and snapshot and its three uniform tables.
void release_camera_row(const TableRow& row) {
    sys_release_cells(row, {{ent_per_surf, Owned::surface},
                            {ent_per_snapshot, Owned::surface},
                            {ent_shader_floats, Owned::grid},
                            {ent_shader_matrices, Owned::grid},
                            {ent_shader_samplers, Owned::grid}});
}

}  // namespace

void stage_register_renderers() {
    sys_layer_renderers_register([](LayerRenderers& r) {
        r.camera = sys_perspective_frame;
        r.scene = sys_layer_draw_scene;
        r.scene_legacy = sys_layer_draw_scene_legacy;
        r.chr = sys_layer_draw_char;
        r.chr_legacy = sys_layer_draw_char_legacy;
        r.emote = sys_layer_draw_emote;
        r.emote_legacy = sys_layer_draw_emote_legacy;
        r.perspective = sys_layer_draw_perspective;
    });
}

void stage_register_cleanup() {
    sys_object_clear_register(&EngineObject::ds_perspective, release_camera_row);
    sys_object_clear_register(&EngineObject::ds_scene, sys_scene_release_row);
    sys_object_clear_register(&EngineObject::ds_character, sys_char_release_row);
}
