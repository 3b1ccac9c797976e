/*
 * Answers lookups by name on the backlog object and sets its starting state. Both lookups try the
 * object's own variable list first and leave other names to HostObject. tavelo_log_init resets the
 * running instance and then has the tables set up for the given limit.
 */
#include "engine/interaction/backlog_object.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/runtime.h"

bool LogObject::has_member(std::string_view name) const {
    TAVELO_LOG_VARIABLES(TAVELO_HOST_HAS)
    return HostObject::has_member(name);
}

plat::Value LogObject::get_member(std::string_view name) const {
    TAVELO_LOG_VARIABLES(TAVELO_HOST_GET)
    return HostObject::get_member(name);
}

void tavelo_log_init(int limit) {
    // The floor of 1 keeps the divisions by the rate below from dividing by zero.
    const double rate = std::max(1, plat::frame_rate());
    if (auto* l = dynamic_cast<LogObject*>(plat::self())) {
        l->button_count = 0;
        l->button_hover = -1;
        l->button_select = -1;
        l->button_result = -1;
        l->mouse_hover = 0;
        l->mouse_hover_enable = 1;
        l->mouse_hover_check = 0;
        l->mouse_xprevious = plat::pointer_overlay_x(0);
        l->mouse_yprevious = plat::pointer_overlay_y(0);
        l->action_image_index = 0;
        // At 30 frames a second this gives about 33333 and a room_factor of 2; at 60, about 16667
        // and 1.
        l->room_delta = 1000000.0 / rate;
        l->room_factor = 60.0 / rate;
        l->room_image_rate = 1;
        l->room_multiplier = 1;
        l->log_current = -1;
        l->log_count = 0;
        l->log_event = -1;
        l->log_y = 0;
        l->log_ycurrent = 0;
        l->log_touch = {0, 0};
        l->log_touch_active = 0;
        l->log_touch_friction = 0.5 * l->room_factor;
        l->log_touch_momentum = 0;
        l->log_touch_yoffset = 0;
    } else if (plat::Instance* self = plat::self()) {
        // Any other host object carries the marker variable by name.
        self->set_variable("log_touch_active", 0);
    }
    sys_log_tables_init(limit);
}
