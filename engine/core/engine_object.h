#pragma once
// The engine object: the one runtime instance per room that runs a story. All state of one
// running story lives here (event, action, option, button, typewriter, keyframe, pointer and
// timing variables, and the thirteen entity tables); configuration lives in `global`
// (engine/core/config.h).
//
// A scene object derives from EngineObject, calls tavelo_object_init() in on_create, runs its
// story in on_step between tavelo_event_set_target() and tavelo_event_reset_target(), and calls
// tavelo_object_draw(...) in on_draw. Engine functions act on the running engine object
// (sys_engine()); with none running they do nothing and answer neutral values.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/host_object.h"
#include "engine/core/table_row.h"
#include "platform/containers.h"
#include "platform/runtime.h"
#include "platform/value.h"

// Scalar engine-object variables that answer by name (has_variable / get_variable) beyond the
// host object's own, e.g. the "ds_text" test by which the rest of the system tells an engine
// object, or a shader sampler naming the variable that holds a surface. X(type, name).
#define TAVELO_ENGINE_VARIABLES(X)                                                             \
    X(int, event_id) X(int, event_count) X(int, event_current) X(int, event_exit)              \
    X(int, event_previous) X(double, event_pause) X(int, event_skip) X(int, event_skip_id)     \
    X(plat::Value, event_skip_label) X(int, event_skip_perform) X(int, event_skip_read)        \
    X(int, event_skip_src) X(int, event_noskip)                                                \
    X(int, action_id) X(int, action_count) X(int, action_complete) X(int, action_current)      \
    X(int, action_previous) X(double, action_pause) X(double, action_skip)                     \
    X(int, action_skip_active)                                                                 \
    X(int, option_id) X(int, option_count) X(int, option_current) X(int, option_exit)          \
    X(double, option_pause) X(plat::Value, option_hover) X(plat::Value, option_select)         \
    X(plat::Value, option_result) X(int, option_snd_hover) X(int, option_snd_select)           \
    X(double, option_x) X(double, option_y)                                                    \
    X(int, text_continue) X(std::string, text_label_auto) X(int, text_pause)                   \
    X(double, text_xprevious) X(double, text_yprevious)                                        \
    X(int, keyframe_id) X(int, keyframe_count) X(int, keyframe_current)                        \
    X(int, attach_count) X(int, attach_length) X(plat::Handle, surf_highlight)                 \
    X(double, room_xoffset) X(double, room_yoffset)                                            \
    X(int, fnt_console)                                                                        \
    X(plat::Handle, ds_perspective) X(plat::Handle, ds_scene) X(plat::Handle, ds_character)    \
    X(plat::Handle, ds_emote) X(plat::Handle, ds_textbox) X(plat::Handle, ds_text)             \
    X(plat::Handle, ds_label) X(plat::Handle, ds_prompt) X(plat::Handle, ds_button)            \
    X(plat::Handle, ds_option) X(plat::Handle, ds_audio) X(plat::Handle, ds_vox)               \
    X(plat::Handle, ds_effect)                                                                 \
    X(double, per_x) X(double, per_y) X(double, per_xoffset) X(double, per_yoffset)            \
    X(double, per_width) X(double, per_height) X(double, per_rot)                              \
    X(double, per_strength_bg) X(double, per_strength_char) X(double, per_strength_emote)      \
    X(double, per_strength_fg) X(double, per_zoom_bg) X(double, per_zoom_char)                 \
    X(double, per_zoom_emote) X(double, per_zoom_fg)                                           \
    X(double, input_width) X(double, input_height) X(double, input_x) X(double, input_y)       \
    X(double, input_xscale) X(double, input_yscale) X(double, input_rot) X(double, input_rate) \
    X(double, trans_left) X(double, trans_top) X(double, trans_width) X(double, trans_height)  \
    X(double, trans_x) X(double, trans_y) X(double, trans_xscale) X(double, trans_yscale)      \
    X(double, trans_rot) X(double, trans_alpha) X(double, trans_ease)                          \
    X(double, anim_x) X(double, anim_y) X(double, anim_xscale) X(double, anim_yscale)          \
    X(double, anim_rot) X(double, anim_col1) X(double, anim_col2) X(double, anim_col3)         \
    X(double, anim_col4) X(double, anim_alpha) X(double, anim_xoffset)                         \
    X(double, anim_yoffset) X(double, anim_ease)                                               \
    X(int, def_width) X(int, def_height) X(double, def_ease) X(double, ef_ease)

class EngineObject : public HostObject {
public:
    // ---- Event state ----
    int event_id = -1;
    int event_count = 0;
    int event_current = -1;  // an instance counts as cleared until tavelo_object_init runs
    int event_exit = 1;
    int event_previous = -1;
    double event_pause = 0;
    int event_skip = -1;
    int event_skip_id = -1;
    plat::Value event_skip_label = -1;  // a label text, or -1 for none
    int event_skip_perform = jump_replay;
    int event_skip_read = 0;
    int event_skip_src = -1;
    int event_noskip = 0;
    // 1 while the event block being run was entered in this step: its first step, or passed by
    // a skip (tavelo_event_entered).
    int event_entered = 0;
    // Label of each event ("" for none). Empty once forgotten by a clear (and before init).
    std::vector<std::string> event_label;
    // A window change met while a jump was pending: the display refresh follows that jump
    // (unless the jump rebuilt the object, which the clear tells by dropping this).
    bool display_refresh_owed = false;

    // ---- Action state ----
    int action_id = -1;
    int action_count = 0;
    int action_complete = 0;
    int action_current = 0;
    int action_previous = -1;
    double action_pause = 0;
    double action_skip = 0;  // 0..1; any value above 0 is on
    int action_skip_active = 0;
    // Numbers of the current event's actions that have reported completion, so that a repeated
    // report of one action is not counted twice. Emptied whenever action_complete is reset.
    std::set<int> action_done;

    // ---- Option state (the button state is the host object's) ----
    int option_id = -1;
    int option_count = 0;
    int option_current = 0;
    int option_exit = 1;
    double option_pause = 0;
    plat::Value option_hover = -1, option_select = -1, option_result = -1;
    int option_snd_hover = -1, option_snd_select = -1;
    double option_x = 0, option_y = 0;

    // ---- Typewriter ----
    int text_continue = 0;
    std::string text_label_auto;
    int text_pause = 0;
    double text_xprevious = 0, text_yprevious = 0;
    // 1 while a row of ds_text may wait for its layout (see sys_text_settle).
    int text_layout_pending = 0;

    // ---- Keyframe-script interface ----
    int keyframe_id = -1;
    int keyframe_count = 0;
    int keyframe_current = 0;

    // ---- Characters ----
    int attach_count = 0;
    int attach_length = width_attachment;
    plat::Handle surf_highlight = -1;

    // ---- View (the timing is the host object's) ----
    double room_xoffset = 0, room_yoffset = 0;
    int fnt_console = -1;

    // ---- The thirteen entity tables ----
    plat::Handle ds_perspective = -1;
    plat::Handle ds_scene = -1;
    plat::Handle ds_character = -1;
    plat::Handle ds_emote = -1;
    plat::Handle ds_textbox = -1;
    plat::Handle ds_text = -1;
    plat::Handle ds_label = -1;
    plat::Handle ds_prompt = -1;
    plat::Handle ds_button = -1;
    plat::Handle ds_option = -1;
    plat::Handle ds_audio = -1;
    plat::Handle ds_vox = -1;
    plat::Handle ds_effect = -1;

    // ---- Camera values of the frame (written by the draw bracket's start) ----
    double per_x = 0, per_y = 0, per_xoffset = 0, per_yoffset = 0;
    double per_width = 0, per_height = 0, per_rot = 0;
    double per_strength_bg = 0.25, per_strength_char = 0.5, per_strength_emote = 0.75,
           per_strength_fg = 1;
    double per_zoom_bg = 1, per_zoom_char = 1, per_zoom_emote = 1, per_zoom_fg = 1;

    // ---- Keyframe-script inputs and outputs (scratch state of one run) ----
    double input_width = 0, input_height = 0, input_x = 0, input_y = 0;
    double input_xscale = 1, input_yscale = 1, input_rot = 0, input_rate = 1;
    double trans_left = 0, trans_top = 0, trans_width = 0, trans_height = 0;
    double trans_x = 0, trans_y = 0, trans_xscale = 1, trans_yscale = 1;
    double trans_rot = 0, trans_alpha = 1, trans_ease = 0;
    double anim_x = 0, anim_y = 0, anim_xscale = 1, anim_yscale = 1, anim_rot = 0;
    double anim_col1 = colour_white, anim_col2 = colour_white, anim_col3 = colour_white,
           anim_col4 = colour_white;
    double anim_alpha = 1, anim_xoffset = 0, anim_yoffset = 0, anim_ease = 0;
    int def_width = 2, def_height = 4;
    std::vector<std::vector<double>> def_xpoint, def_ypoint;  // [point column][point row]
    double def_ease = 0;
    std::vector<plat::Value> ef_var;
    double ef_ease = 0;

protected:
    bool has_member(std::string_view name) const override;
    plat::Value get_member(std::string_view name) const override;
};

// The running engine object: plat::self() when it is an EngineObject, else nullptr. The step
// finds it once: its start (tavelo_event_set_target) remembers the running instance and its
// end forgets it, so that the guards and actions of the step, which ask for it at every call,
// answer without testing the instance's type. Any other instance running meanwhile (one made
// by a jump to another object, whose creation event runs at once) is still tested.
struct StepEngine {
    // The instance whose step runs, as its start found it. The id as well as the address: an
    // instance made after this one's memory was released may take the same address, never the
    // id (an instance changed into another object keeps the id, at another address).
    const plat::Instance* host = nullptr;
    int id = -1;
    EngineObject* engine = nullptr;
};
inline StepEngine sys_step_engine;

// Lines that an event skip passes are laid out only if something comes to read them: the text
// layer defers their layout and registers this hook, which lays out every row of the object's
// text table still waiting. It runs at the end of the object's events, before a draw, and
// whenever the table is handed out by type or picked for an operation, so that nothing but
// the text layer's own create and replace ever meets a waiting row.
inline void (*sys_text_settle_hook)(EngineObject&) = nullptr;
inline void sys_text_settle(EngineObject& e) {
    if (e.text_layout_pending != 0 && sys_text_settle_hook) sys_text_settle_hook(e);
}
EngineObject* sys_engine_of(plat::Instance* inst);  // the type test
inline EngineObject* sys_engine() {
    plat::Instance* s = plat::self();
    if (s && s == sys_step_engine.host && s->id() == sys_step_engine.id)
        return sys_step_engine.engine;
    return sys_engine_of(s);
}
void sys_engine_step_begin();
void sys_engine_step_end();

// Makes the running instance an engine object: resets its variables and creates the thirteen
// entity tables and the camera row. Never frees tables of an earlier init (call it on a fresh
// instance or right after a clear).
void tavelo_object_init();
// Releases the running engine object's tables, sub-tables, lists, surfaces and sounds, forgets
// its labels and sets event_current to -1; with destroy equal to 1 the instance is then
// destroyed. A second clear frees nothing more.
void tavelo_object_clear(double destroy = 0);

// Per-kind cleanup of the clear: for each of the thirteen tables, in a fixed order, the clear
// runs the release its kind registered on every row (what the row owns beyond its cells: see
// engine/core/owned_cells.h), then destroys the table. Each folder registers its kinds from its
// *_register_cleanup() (called by engine/boot.cpp); a table with none registered is destroyed
// with nothing else freed. Registering again replaces the release.
using RowRelease = void (*)(const TableRow& row);
void sys_object_clear_register(plat::Handle EngineObject::*table, RowRelease release);

// The draw of every engine object: the draw bracket and the renderers of every kind in their
// fixed order (engine/core/draw_bracket.cpp).
void tavelo_object_draw(double view_x, double view_y, double multiplier, double highlight);

// The console font for the current display size: the large one when the display is at least
// 2500 wide or at least 1400 high, else the small one (-1 when the font asset is missing).
int sys_console_font();
