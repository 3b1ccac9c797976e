// The engine object's life: what init gives it, what clear releases, and its named variables.
#include "engine/core/engine_object.h"

#include <algorithm>

#include "engine/core/jumps.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

plat::Value as_value(const plat::Value& v) { return v; }
plat::Value as_value(const std::string& s) { return plat::Value(s); }
plat::Value as_value(double d) { return plat::Value(d); }
plat::Value as_value(int i) { return plat::Value(i); }

bool cell_exists_surface(const plat::Value& v) {
    return v.is_number() && v.as_int() >= 0 && plat::surface_exists(v.as_int());
}

void free_surface_cell(plat::Handle table, int col, int row) {
    const plat::Value& v = plat::grid_get(table, col, row);
    if (cell_exists_surface(v)) plat::surface_free(v.as_int());
}

void destroy_grid_cell(plat::Handle table, int col, int row) {
    const plat::Value& v = plat::grid_get(table, col, row);
    if (v.is_number() && plat::grid_exists(v.as_int())) plat::grid_destroy(v.as_int());
}

void destroy_list_cell(plat::Handle table, int col, int row) {
    const plat::Value& v = plat::grid_get(table, col, row);
    if (v.is_number() && plat::list_exists(v.as_int())) plat::list_destroy(v.as_int());
}

// A sound cell holds an instance handle; an asset number there (or the 0 of an unwritten cell)
// must never stop every instance of an asset.
void stop_sound_cell(plat::Handle table, int col, int row) {
    const plat::Value& v = plat::grid_get(table, col, row);
    if (v.is_number() && v.as_int() >= plat::first_sound_instance) plat::audio_stop(v.as_int());
}

// The deformation surfaces, point grid and three uniform tables of a row of the common block.
void release_motion_cells(plat::Handle table, int row) {
    free_surface_cell(table, ent_def_surf, row);
    free_surface_cell(table, ent_def_fade_surf, row);
    destroy_grid_cell(table, ent_def_points, row);
    destroy_grid_cell(table, ent_shader_floats, row);
    destroy_grid_cell(table, ent_shader_matrices, row);
    destroy_grid_cell(table, ent_shader_samplers, row);
}

void destroy_table(plat::Handle& table) {
    if (plat::grid_exists(table)) plat::grid_destroy(table);
    table = -1;
}

// Runs fn for every row of an existing table.
template <class F>
void each_row(plat::Handle table, F fn) {
    if (!plat::grid_exists(table)) return;
    const int rows = plat::grid_height(table);
    for (int r = 0; r < rows; ++r) fn(r);
}

}  // namespace

bool EngineObject::has_member(std::string_view name) const {
#define TAVELO_HAS(type, var) \
    if (name == #var) return true;
    TAVELO_ENGINE_VARIABLES(TAVELO_HAS)
#undef TAVELO_HAS
    return false;
}

plat::Value EngineObject::get_member(std::string_view name) const {
#define TAVELO_GET(type, var) \
    if (name == #var) return as_value(var);
    TAVELO_ENGINE_VARIABLES(TAVELO_GET)
#undef TAVELO_GET
    return {};
}

EngineObject* sys_engine() { return dynamic_cast<EngineObject*>(plat::self()); }

int sys_console_font() {
    const bool large = global.display_width >= 2500 || global.display_height >= 1400;
    return plat::font_find(large ? global.console_font_large : global.console_font_small);
}

void tavelo_object_init() {
    EngineObject* e = sys_engine();
    if (!e) return;

    // Event variables. A request still pending in this object dies here.
    sys_jump_drop(*e);
    e->event_id = -1;
    e->event_count = 0;
    e->event_current = 0;
    e->event_exit = 1;
    e->event_previous = -1;
    e->event_pause = 0;
    e->event_skip = -1;
    e->event_skip_id = -1;
    e->event_skip_label = -1;
    e->event_skip_perform = jump_replay;
    e->event_skip_read = 0;
    e->event_skip_src = -1;
    e->event_noskip = 0;
    e->event_label.assign(1, "");

    // Action variables.
    e->action_id = -1;
    e->action_count = 0;
    e->action_complete = 0;
    e->action_current = 0;
    e->action_previous = -1;
    e->action_pause = 0;
    e->action_skip = 0;
    e->action_skip_active = 0;
    e->action_image_index = 0;
    e->action_done.clear();

    // Buttons and options.
    e->button_count = 0;
    e->button_hover = -1;
    e->button_select = -1;
    e->button_result = -1;
    e->option_id = -1;
    e->option_count = 0;
    e->option_current = 0;
    e->option_exit = 1;
    e->option_pause = 0;
    e->option_hover = -1;
    e->option_select = -1;
    e->option_result = -1;
    e->option_snd_hover = -1;
    e->option_snd_select = -1;
    e->option_x = 0;
    e->option_y = 0;

    // Typewriter.
    e->text_continue = 0;
    e->text_label_auto.clear();
    e->text_pause = 0;
    e->text_xprevious = 0;
    e->text_yprevious = 0;

    // Keyframe-script interface.
    e->keyframe_id = -1;
    e->keyframe_count = 0;
    e->keyframe_current = 0;

    // Pointer.
    e->mouse_hover = 0;
    e->mouse_hover_enable = 1;
    e->mouse_hover_check = 0;
    e->mouse_xprevious = plat::pointer_x();
    e->mouse_yprevious = plat::pointer_y();

    e->attach_count = 0;
    e->attach_length = width_attachment;
    e->surf_highlight = -1;

    // Timing, view offset and multiplier, console font.
    const double rate = std::max(1, plat::frame_rate());
    e->action_delta = plat::frame_time_us() / 1000000.0;
    e->room_delta = 1000000.0 / rate;
    e->room_factor = 60.0 / rate;
    e->room_image_rate = 1;
    e->room_multiplier = 1;
    e->room_xoffset = 0;
    e->room_yoffset = 0;
    e->fnt_console = sys_console_font();

    // The thirteen tables.
    e->ds_perspective = plat::grid_create(width_perspective, 1);
    e->ds_scene = plat::grid_create(width_scene, 0);
    e->ds_character = plat::grid_create(width_character, 0);
    e->ds_emote = plat::grid_create(width_emote, 0);
    e->ds_textbox = plat::grid_create(width_textbox, 0);
    e->ds_text = plat::grid_create(width_text, 0);
    e->ds_label = plat::grid_create(width_label, 0);
    e->ds_prompt = plat::grid_create(width_prompt, 0);
    e->ds_button = plat::grid_create(width_button, 0);
    e->ds_option = plat::grid_create(width_option, 0);
    e->ds_audio = plat::grid_create(width_audio, 0);
    e->ds_vox = plat::grid_create(width_vox, 0);
    e->ds_effect = plat::grid_create(width_effect, 0);

    // The camera row.
    const plat::Handle p = e->ds_perspective;
    plat::grid_set(p, ent_id, 0, 0);
    plat::grid_set(p, ent_per_surf, 0, -1);
    plat::grid_set(p, ent_width, 0, global.display_width);
    plat::grid_set(p, ent_height, 0, global.display_height);
    plat::grid_set(p, ent_per_zoom, 0, 1);
    plat::grid_set(p, ent_per_strength, 0, 1);
    plat::grid_set(p, ent_per_snapshot, 0, -1);
    plat::grid_set(p, ent_offset_xscale, 0, 1);
    plat::grid_set(p, ent_offset_yscale, 0, 1);
    plat::grid_set(p, ent_shader, 0, -1);
    plat::grid_set(p, ent_shader_floats, 0, -1);
    plat::grid_set(p, ent_shader_matrices, 0, -1);
    plat::grid_set(p, ent_shader_samplers, 0, -1);
    plat::grid_set(p, ent_anim_script, 0, -1);
    plat::grid_set(p, ent_anim_xscale, 0, 1);
    plat::grid_set(p, ent_anim_yscale, 0, 1);
    plat::grid_set(p, ent_anim_alpha, 0, 1);
}

void tavelo_object_clear(double destroy) {
    EngineObject* e = sys_engine();
    if (!e) return;

    // 1. Camera.
    each_row(e->ds_perspective, [&](int r) {
        free_surface_cell(e->ds_perspective, ent_per_surf, r);
        free_surface_cell(e->ds_perspective, ent_per_snapshot, r);
        destroy_grid_cell(e->ds_perspective, ent_shader_floats, r);
        destroy_grid_cell(e->ds_perspective, ent_shader_matrices, r);
        destroy_grid_cell(e->ds_perspective, ent_shader_samplers, r);
    });
    destroy_table(e->ds_perspective);

    // 2. Scenes.
    each_row(e->ds_scene, [&](int r) {
        free_surface_cell(e->ds_scene, scene_surf, r);
        free_surface_cell(e->ds_scene, ent_fade_surf, r);
        release_motion_cells(e->ds_scene, r);
    });
    destroy_table(e->ds_scene);

    // 3. Characters with their attachment tables.
    each_row(e->ds_character, [&](int r) {
        free_surface_cell(e->ds_character, char_surf, r);
        free_surface_cell(e->ds_character, ent_fade_surf, r);
        release_motion_cells(e->ds_character, r);
        const plat::Value& att = plat::grid_get(e->ds_character, char_attachments, r);
        if (att.is_number() && plat::grid_exists(att.as_int())) {
            const plat::Handle a = att.as_int();
            each_row(a, [&](int ar) { release_motion_cells(a, ar); });
            plat::grid_destroy(a);
        }
    });
    destroy_table(e->ds_character);

    // 4. Emotes.
    destroy_table(e->ds_emote);

    // 5. Effects. A vibration an effect left running must not outlive its engine object.
    const bool had_effects = plat::grid_height(e->ds_effect) > 0;
    each_row(e->ds_effect, [&](int r) { destroy_grid_cell(e->ds_effect, ent_ef_vars, r); });
    destroy_table(e->ds_effect);
    if (had_effects) plat::gamepad_set_vibration(0, 0, 0);

    // 6. Textboxes.
    each_row(e->ds_textbox, [&](int r) { release_motion_cells(e->ds_textbox, r); });
    destroy_table(e->ds_textbox);

    // 7. Texts.
    each_row(e->ds_text, [&](int r) {
        free_surface_cell(e->ds_text, text_surf, r);
        free_surface_cell(e->ds_text, ent_fade_surf, r);
        release_motion_cells(e->ds_text, r);
        destroy_grid_cell(e->ds_text, text_links, r);
        destroy_list_cell(e->ds_text, text_line_widths, r);
    });
    destroy_table(e->ds_text);

    // 8. Labels.
    each_row(e->ds_label, [&](int r) {
        free_surface_cell(e->ds_label, text_surf, r);
        free_surface_cell(e->ds_label, ent_fade_surf, r);
        release_motion_cells(e->ds_label, r);
        destroy_list_cell(e->ds_label, text_line_widths, r);
    });
    destroy_table(e->ds_label);

    // 9. Prompts.
    each_row(e->ds_prompt, [&](int r) { release_motion_cells(e->ds_prompt, r); });
    destroy_table(e->ds_prompt);

    // 10. Buttons, then options.
    each_row(e->ds_button, [&](int r) { free_surface_cell(e->ds_button, button_text_surf, r); });
    destroy_table(e->ds_button);
    each_row(e->ds_option, [&](int r) { free_surface_cell(e->ds_option, button_text_surf, r); });
    destroy_table(e->ds_option);

    // 11. Audio: the playing sound and the old one of a running cross-fade.
    each_row(e->ds_audio, [&](int r) {
        stop_sound_cell(e->ds_audio, audio_handle, r);
        stop_sound_cell(e->ds_audio, audio_old_handle, r);
    });
    destroy_table(e->ds_audio);

    // 12. Vox.
    each_row(e->ds_vox, [&](int r) {
        destroy_list_cell(e->ds_vox, vox_sounds, r);
        destroy_list_cell(e->ds_vox, vox_old_sounds, r);
    });
    destroy_table(e->ds_vox);

    // The speaker-highlight surface: init forgets it, so it is released here.
    if (e->surf_highlight >= 0 && plat::surface_exists(e->surf_highlight))
        plat::surface_free(e->surf_highlight);
    e->surf_highlight = -1;

    // 13. Labels forgotten, pending requests dropped, no current event. An owed display refresh
    // goes too: whatever rebuilds this object's stage builds it for the display as it is.
    e->event_label.clear();
    sys_jump_drop(*e);
    e->display_refresh_owed = false;
    e->event_current = -1;

    if (destroy == 1) plat::instance_destroy(e);
}
