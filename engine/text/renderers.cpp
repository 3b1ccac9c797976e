// Every text-layer renderer lives in the file of its kind (textbox.cpp, text_renderer.cpp,
// label_renderer.cpp, prompt_renderer.cpp); this unit registers them, and the release of the
// text layer's rows (textboxes and prompts own only the motion tables; texts and labels release
// as their destroy does, engine/text/text_action.h), with the core.
#include "engine/text/renderers.h"

#include "engine/core/columns.h"
#include "engine/core/draw_bracket.h"
#include "engine/core/engine_object.h"
#include "engine/core/owned_cells.h"
#include "engine/text/text_action.h"

void text_register_renderers() {
    sys_text_settle_hook = text_settle;
    sys_layer_renderers_register([](LayerRenderers& r) {
        r.textbox = sys_layer_draw_textbox;
        r.textbox_legacy = sys_layer_draw_textbox_legacy;
        r.text = sys_layer_draw_text;
        r.text_legacy = sys_layer_draw_text_legacy;
        r.label = sys_layer_draw_label;
        r.label_legacy = sys_layer_draw_label_legacy;
        r.prompt = sys_layer_draw_prompt;
        r.prompt_legacy = sys_layer_draw_prompt_legacy;
    });
}

void text_register_cleanup() {
    sys_object_clear_register(&EngineObject::ds_textbox, sys_release_motion_cells);
    sys_object_clear_register(&EngineObject::ds_text, text_row_release);
    sys_object_clear_register(&EngineObject::ds_label, text_row_release);
    sys_object_clear_register(&EngineObject::ds_prompt, sys_release_motion_cells);
}
