// The engine object's life: what init gives it, what clear releases, and its named variables.
#include "engine/core/engine_object.h"

#include <algorithm>
#include <array>

#include "engine/core/jumps.h"
#include "engine/core/owned_cells.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

void destroy_table(plat::Handle& table) {
    if (plat::grid_exists(table)) plat::grid_destroy(table);
    table = -1;
}

using TableMember = plat::Handle EngineObject::*;

// The thirteen tables in the order the clear releases them, each with the release its kind
// registered.
struct ClearSlot {
    TableMember table;
    RowRelease release = nullptr;
};

std::array<ClearSlot, 13>& clear_slots() {
    static std::array<ClearSlot, 13> slots{{
        {&EngineObject::ds_perspective},
        {&EngineObject::ds_scene},
        {&EngineObject::ds_character},
        {&EngineObject::ds_emote},
        {&EngineObject::ds_effect},
        {&EngineObject::ds_textbox},
        {&EngineObject::ds_text},
        {&EngineObject::ds_label},
        {&EngineObject::ds_prompt},
        {&EngineObject::ds_button},
        {&EngineObject::ds_option},
        {&EngineObject::ds_audio},
        {&EngineObject::ds_vox},
    }};
    return slots;
}

}  // namespace

bool EngineObject::has_member(std::string_view name) const {
    TAVELO_ENGINE_VARIABLES(TAVELO_HOST_HAS)
    return HostObject::has_member(name);
}

plat::Value EngineObject::get_member(std::string_view name) const {
    TAVELO_ENGINE_VARIABLES(TAVELO_HOST_GET)
    return HostObject::get_member(name);
}

EngineObject* sys_engine_of(plat::Instance* inst) { return dynamic_cast<EngineObject*>(inst); }

void sys_engine_step_begin() {
    plat::Instance* s = plat::self();
    sys_step_engine = StepEngine{s, s ? s->id() : -1, sys_engine_of(s)};
}

void sys_engine_step_end() { sys_step_engine = StepEngine{}; }

int sys_console_font() {
    const bool large = global.display_width >= 2500 || global.display_height >= 1400;
    return plat::font_find(large ? global.console_font_large : global.console_font_small);
}

namespace {

// The event, action, option, button, typewriter, keyframe and pointer variables of a fresh story.
void init_story_state(EngineObject* e) {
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
    e->event_entered = 0;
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
}

// The timing of the frame rate, the view offset and multiplier, the console font.
void init_timing(EngineObject* e) {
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
}

// The thirteen tables and the camera row.
void init_tables(EngineObject* e) {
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

}  // namespace

void tavelo_object_init() {
    EngineObject* e = sys_engine();
    if (!e) return;
    init_story_state(e);
    init_timing(e);
    init_tables(e);
}

void sys_object_clear_register(plat::Handle EngineObject::*table, RowRelease release) {
    for (ClearSlot& slot : clear_slots())
        if (slot.table == table) slot.release = release;
}

void tavelo_object_clear(double destroy) {
    EngineObject* e = sys_engine();
    if (!e) return;

    // Every table with what its kind's rows own (in the fixed order of the slots).
    for (const ClearSlot& slot : clear_slots()) {
        plat::Handle& table = e->*slot.table;
        if (slot.release) sys_each_row(table, slot.release);
        destroy_table(table);
    }

    // The speaker-highlight surface: init forgets it, so it is released here.
    if (e->surf_highlight >= 0 && plat::surface_exists(e->surf_highlight))
        plat::surface_free(e->surf_highlight);
    e->surf_highlight = -1;

    // Labels forgotten, pending requests dropped, no current event. An owed display refresh
    // goes too: whatever rebuilds this object's stage builds it for the display as it is.
    e->event_label.clear();
    sys_jump_drop(*e);
    e->display_refresh_owed = false;
    e->event_current = -1;

    if (destroy == 1) plat::instance_destroy(e);
}
