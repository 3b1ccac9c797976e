#pragma once
// The backlog object: the instance that hosts the backlog display. Its store (the tables of
// past lines and voice clips and the operations on them) is engine/core/backlog_store.h.
#include <array>
#include <string_view>

#include "engine/core/backlog_store.h"
#include "engine/core/host_object.h"
#include "platform/value.h"

// The backlog object's own variables that answer by name, beyond the host object's. X(type, name).
#define TAVELO_LOG_VARIABLES(X)                                                                \
    X(int, log_current) X(int, log_count) X(int, log_event) X(double, log_y)                   \
    X(double, log_ycurrent) X(double, log_yoffset) X(double, gui_width) X(double, gui_height)  \
    X(int, log_touch_active) X(double, log_touch_friction) X(double, log_touch_momentum)       \
    X(double, log_touch_yoffset)

// tavelo_log_init gives it this state; an instance that carries `log_touch_active` is the
// backlog object.
class LogObject : public HostObject {
public:
    int log_current = -1;
    int log_count = 0;
    int log_event = -1;
    double log_y = 0;
    double log_ycurrent = 0;
    // The list's running layout offset; after the list has drawn, minus the content height.
    double log_yoffset = 0;
    // The overlay size of this backlog frame.
    double gui_width = 0, gui_height = 0;
    // The two touch positions of a drag (not a named variable: it is no single value).
    std::array<double, 2> log_touch{0, 0};
    int log_touch_active = 0;
    double log_touch_friction = 0.5;
    double log_touch_momentum = 0;
    double log_touch_yoffset = 0;

protected:
    bool has_member(std::string_view name) const override;
    plat::Value get_member(std::string_view name) const override;
};

// Sets the entry limit, the running backlog object's state and new empty tables.
void tavelo_log_init(int limit);
