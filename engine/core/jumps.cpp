#include "engine/core/jumps.h"

#include <algorithm>

#include "engine/core/config.h"
#include "engine/core/engine_object.h"
#include "engine/core/geometry.h"
#include "engine/core/log_queue.h"
#include "engine/core/utilities.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace {

bool jump_pending(const EngineObject& e) {
    return e.event_skip_id != -1 || e.event_skip_label != plat::Value(-1);
}

// Drawing is switched off while a jump is pending in any engine object.
void draw_resume_unless_pending() {
    for (EngineObject* o : plat::instances_of_type<EngineObject>())
        if (jump_pending(*o)) return;
    plat::set_draw_enabled(true);
}

bool refused(const EngineObject& e) { return e.event_skip >= 0 || global.read_skip == 1; }

int mode_of(const plat::Value& mode) { return mode.num() == 0 ? jump_direct : jump_replay; }

// Sets a local request in e; answers whether one is now pending.
bool set_request(EngineObject& e, const plat::Value& event) {
    if (event.is_text()) {
        e.event_skip_label = event;
        e.event_skip_id = -1;
    } else {
        e.event_skip_id = event.as_int();
        e.event_skip_label = -1;
    }
    return jump_pending(e);
}

// The event a request would arrive at, when it can be told now; -1 otherwise.
int request_target(const EngineObject& e, const plat::Value& event) {
    // Labels are recorded in event order, so a label found among those recorded so far (all of
    // them, or in the first step those up to the block running now) names its first event.
    if (event.is_text()) return sys_event_find_label(e, event.text());
    const int id = event.as_int();
    if (id == -1) return -1;
    if (e.event_count <= 0) return id <= 0 ? 0 : -1;  // before counting only event 0 is sure
    return std::clamp(id, 0, e.event_count - 1);
}

void goto_local(EngineObject& e, const plat::Value& event, const plat::Value* mode) {
    // The index -1 is no request at all: it leaves a pending request, the queue and the jump
    // mode as they are (a direct mode taken here would stay, since no skip ends to reset it,
    // and the next events would pass without running their actions).
    if (event.is_number() && event.as_int() == -1) return;
    e.event_skip_src = e.event_current;
    const bool pending = set_request(e, event);
    if (mode) e.event_skip_perform = mode_of(*mode);
    // A jump to the current event restarts it, and it stages its records again: what it has
    // staged so far is dropped rather than logged twice.
    if (pending && request_target(e, event) == e.event_current)
        sys_queue_destroy("log");
    else
        sys_queue_submit("log");
    if (pending) plat::set_draw_enabled(false);
}

void goto_other(EngineObject& e, int object, const plat::Value& event, const plat::Value* mode) {
    plat::Instance* made = plat::instance_create(e.x, e.y, object);
    bool pending = false;
    if (auto* n = dynamic_cast<EngineObject*>(made)) {
        pending = set_request(*n, event);
        if (mode) n->event_skip_perform = mode_of(*mode);
    }
    sys_queue_submit("log");
    if (pending) plat::set_draw_enabled(false);
    plat::with_instance(&e, [] { tavelo_object_clear(1); });
}

void goto_any(const plat::Value& event, const plat::Value* object, const plat::Value* mode) {
    EngineObject* e = sys_engine();
    if (!e || refused(*e)) return;
    if (!object) return goto_local(*e, event, mode);
    int obj = object->is_text() ? plat::object_find(object->text()) : object->as_int();
    if (object->is_number() && (obj == e->object_index() || obj == e->id()))
        return goto_local(*e, event, mode);
    if (object->is_text() && obj == e->object_index()) return goto_local(*e, event, mode);
    if (!plat::object_exists(obj)) return;
    goto_other(*e, obj, event, mode);
}

void pass_event(EngineObject& e) {
    e.action_skip = 1;
    e.text_continue = 1;
    e.event_noskip = 0;
    e.event_pause = 0;
    e.event_previous = e.event_current;
    e.event_exit = 0;
}

void end_skip(EngineObject& e) {
    e.event_skip = -1;
    e.event_skip_perform = jump_replay;
    global.read_skip = 0;
}

}  // namespace

void tavelo_goto(const plat::Value& event) { goto_any(event, nullptr, nullptr); }
void tavelo_goto(const plat::Value& event, const plat::Value& object) {
    goto_any(event, &object, nullptr);
}
void tavelo_goto(const plat::Value& event, const plat::Value& object, const plat::Value& mode) {
    goto_any(event, &object, &mode);
}

namespace {
void goto_unread(const plat::Value* mode) {
    EngineObject* e = sys_engine();
    if (!e || refused(*e)) return;
    e->event_skip_src = e->event_current;
    e->event_skip_read = 1;
    if (mode) e->event_skip_perform = mode_of(*mode);
    sys_queue_submit("log");
}
}  // namespace

void tavelo_goto_unread() { goto_unread(nullptr); }
void tavelo_goto_unread(const plat::Value& mode) { goto_unread(&mode); }

void tavelo_instance_change(int object, double perform_events) {
    EngineObject* e = sys_engine();
    if (!e) return;
    sys_queue_submit("log");
    tavelo_object_clear(0);
    plat::instance_change(e, object, perform_events == 1);
}

void tavelo_room_goto(int room) {
    sys_queue_submit("log");
    for (plat::Instance* inst : plat::instances()) {
        if (!inst->has_variable("ds_text")) continue;
        plat::with_instance(inst, [] { tavelo_object_clear(1); });
    }
    plat::room_goto(room);
}

int sys_read_skip() { return global.read_skip; }
void sys_read_skip(double v) { global.read_skip = plat::Value(v).as_int(); }

std::string sys_read_key(const EngineObject& e, int event) {
    return e.object_name() + "_" + std::to_string(event);
}

bool sys_read_has(const EngineObject& e, int event) {
    return plat::map_exists(global.ds_read) && plat::map_has(global.ds_read, sys_read_key(e, event));
}

void sys_read_mark(const EngineObject& e, int event) {
    if (!plat::map_exists(global.ds_read)) global.ds_read = plat::map_create();
    plat::map_set(global.ds_read, sys_read_key(e, event), 1);
}

int sys_event_find_label(const EngineObject& e, const std::string& label) {
    const auto it = std::find(e.event_label.begin(), e.event_label.end(), label);
    return it == e.event_label.end() ? -1 : static_cast<int>(it - e.event_label.begin());
}

void sys_jump_drop(EngineObject& e) {
    const bool had = jump_pending(e);
    e.event_skip_id = -1;
    e.event_skip_label = -1;
    e.event_skip_read = 0;
    if (had) draw_resume_unless_pending();
}

bool sys_display_refresh(EngineObject& e) {
    bool lost = false;
    for (plat::Handle t : {e.ds_perspective, e.ds_scene, e.ds_character, e.ds_emote, e.ds_textbox,
                           e.ds_text, e.ds_label, e.ds_prompt, e.ds_button, e.ds_option,
                           e.ds_audio, e.ds_vox, e.ds_effect})
        if (!plat::grid_exists(t)) lost = true;
    bool changed = false;  // the window changed: the display takes it in once
    const int fullscreen = plat::window_fullscreen() ? 1 : 0;
    if (fullscreen != global.display_fullscreen) {
        global.display_fullscreen = fullscreen;
        changed = true;
    }
    const int ww = plat::window_width();
    const int wh = plat::window_height();
    if (global.display_scale_view >= 0 && e.event_skip < 0 && ww > 32 && wh > 32) {
        if (ww != global.display_width_previous || wh != global.display_height_previous) {
            global.display_height = global.display_width * wh / ww;
            plat::View& v = plat::view(global.display_scale_view);
            v.width = global.display_width;
            v.height = global.display_height;
            v.port_width = ww;
            v.port_height = wh;
            global.display_width_previous = ww;
            global.display_height_previous = wh;
            changed = true;
        }
        const int sw = static_cast<int>(std::min<double>(global.display_width, ww));
        const int sh = static_cast<int>(std::min<double>(global.display_height, wh));
        const int app = plat::application_surface();
        if (plat::surface_get_width(app) != sw || plat::surface_get_height(app) != sh) {
            plat::surface_resize(app, sw, sh);
            plat::overlay_set_size(sw, sh);
            e.fnt_console = sys_console_font();
        }
    }
    // A jump already pending (the refresh's own, or the story's) is resolved first: a lost table
    // stays lost until the replay has rebuilt the object, and requesting again would hold the
    // story there for good. A window change met meanwhile is owed and refreshed after it, since
    // the change itself is seen only once.
    if (!lost && !changed && !e.display_refresh_owed) return false;
    if (jump_pending(e)) {
        if (changed) e.display_refresh_owed = true;
        return false;
    }
    e.display_refresh_owed = false;
    global.text_visible = 1;
    sys_queue_destroy("log");
    tavelo_goto(e.event_current);
    return true;
}

void sys_jump_resolve(EngineObject& e) {
    if (global.event_skip_reset > -1) global.event_skip_reset -= 1;

    const bool label_pending = e.event_skip_label != plat::Value(-1);
    if (e.event_skip_read == 1 && e.event_count > 0) {
        e.event_skip_read = 0;
        // A label requested in the same step decides the target; the read-skip is dropped.
        if (!label_pending) {
            global.read_skip = 1;
            e.event_skip_id = e.event_count;
        }
    }

    bool pending = false;
    if (label_pending && e.event_count > 0 &&
        static_cast<int>(e.event_label.size()) == e.event_count) {
        const int i = sys_event_find_label(e, e.event_skip_label.text());
        if (i >= 0) {
            e.event_skip_id = i;
        } else {
            // No event carries the label: the request is dropped and the story goes on.
            e.event_skip_label = -1;
            e.event_skip_id = -1;
            e.event_skip_perform = jump_replay;
            draw_resume_unless_pending();
        }
    }

    if (e.event_skip_id != -1 && e.event_count > 0) {
        pending = true;
        e.event_skip = std::clamp(e.event_skip_id, 0, e.event_count - 1);
        e.action_pause = 0;
        e.event_pause = 0;
        if (e.event_skip_id >= e.event_count) e.action_skip_active = 1;
    }

    if (!pending || e.event_skip < 0) return;
    e.event_skip_id = -1;
    e.event_skip_label = -1;
    const int target = e.event_skip;
    if (target <= e.event_current) {
        if (e.event_skip_perform == jump_replay) {
            sys_replay_rebuild(e);
        } else {
            e.event_current = target - 1;
            e.action_id = -1;
            sys_action_reset(e);
            e.action_pause = 0;
        }
    }
    // Hover reset: the default cursor shows again.
    if (e.mouse_hover_enable == 1) e.mouse_hover_check = 1;
    e.mouse_hover = 0;
    plat::with_instance(&e, [] { sys_mouse_hover(0); });
    global.tavelo_pause = 0;
    global.event_skip_reset = 1;
}

void sys_replay_rebuild(EngineObject& e) {
    // 1. One-shot sounds and voices (and their paused forms) go.
    if (plat::grid_exists(e.ds_audio)) {
        for (int r = plat::grid_height(e.ds_audio) - 1; r >= 0; --r) {
            if (is_even(plat::grid_get(e.ds_audio, audio_kind, r)) != plat::Value(1)) continue;
            for (int col : {audio_handle, audio_old_handle}) {
                const int h = plat::grid_get(e.ds_audio, col, r).as_int();
                if (h >= plat::first_sound_instance) plat::audio_stop(h);
            }
            e.ds_audio = sys_grid_delete(e.ds_audio, r);
        }
    }
    // 2. What survives the rebuild.
    const plat::Handle kept = plat::grid_create(width_audio, 0);
    plat::grid_copy(kept, e.ds_audio);
    const int count = e.event_count;
    const int target = e.event_skip;
    const int skip_active = e.action_skip_active;
    const int src = e.event_skip_src;
    const std::vector<std::string> labels = e.event_label;
    // 3. Clear and init.
    plat::with_instance(&e, [] {
        tavelo_object_clear(0);
        tavelo_object_init();
    });
    // 4. Restore.
    plat::grid_copy(e.ds_audio, kept);
    plat::grid_destroy(kept);
    e.event_count = count;
    e.event_skip = target;
    e.action_skip_active = skip_active;
    e.event_skip_src = src;
    e.event_label = labels;
    e.event_current = -1;
}

bool sys_jump_guard(EngineObject& e) {
    const int id = e.event_id;

    if (global.read_skip == 1 && !sys_read_has(e, id)) {
        sys_read_mark(e, id);
        if (id == e.event_current) {
            // The current event itself was never marked: the skip ends here and the event
            // goes on where it is, without starting its actions again.
            end_skip(e);
            e.action_skip_active = 0;
            plat::set_draw_enabled(true);
            if (global.log_visible == 1) global.tavelo_pause = 1;
            return false;
        }
        e.event_skip = id;
        global.read_skip = 0;
        e.event_current = id - 1;
        e.action_skip_active = 0;
    }

    if (id == e.event_current) {
        pass_event(e);
        return true;
    }
    if (id != e.event_current + 1) return false;

    e.event_current += 1;
    e.action_id = -1;
    sys_action_reset(e);
    if (id < e.event_skip) {
        pass_event(e);
        return true;
    }
    if (id == e.event_skip) {
        end_skip(e);
        sys_queue_destroy("log");
        plat::set_draw_enabled(true);
        if (e.action_skip_active == 1) {
            e.action_skip = 1;
            e.event_previous = e.event_current;
            e.event_noskip = 0;
            e.event_pause = 0;
            e.action_skip_active = 0;
        }
        if (global.log_visible == 1) global.tavelo_pause = 1;
    }
    return false;
}
