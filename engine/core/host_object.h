#pragma once
// The state every host object of the engine carries: the engine object (engine/core/
// engine_object.h) and the backlog object (engine/interaction/backlog_object.h) both derive from
// HostObject. It holds the button state, the pointer-hover flags, the frame timing and the
// rotation cache that the geometry helpers (engine/core/geometry.h) and the hover cursor use on
// the running instance, and answers these variables by name.
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "platform/value.h"

// The variables of every host object that answer by name. X(type, name).
#define TAVELO_HOST_VARIABLES(X)                                                               \
    X(int, button_count) X(plat::Value, button_hover) X(plat::Value, button_select)            \
    X(plat::Value, button_result)                                                              \
    X(int, mouse_hover) X(int, mouse_hover_enable) X(int, mouse_hover_check)                   \
    X(double, mouse_xprevious) X(double, mouse_yprevious)                                      \
    X(double, action_delta) X(double, action_image_index)                                      \
    X(double, room_delta) X(double, room_factor) X(double, room_image_rate)                    \
    X(double, room_multiplier)                                                                 \
    X(double, trig_sine) X(double, trig_cosine)

class HostObject : public plat::Instance {
public:
    // ---- Buttons ----
    int button_count = 0;
    plat::Value button_hover = -1, button_select = -1, button_result = -1;

    // ---- Pointer and cursor ----
    int mouse_hover = 0;
    int mouse_hover_enable = 1;
    int mouse_hover_check = 0;
    double mouse_xprevious = 0, mouse_yprevious = 0;

    // ---- Timing ----
    double action_delta = 0;
    double action_image_index = 0;
    double room_delta = 1000000.0 / 60.0;
    double room_factor = 1;
    double room_image_rate = 1;
    double room_multiplier = 1;

    // ---- Rotation cache of this instance ----
    double trig_sine = 0, trig_cosine = 1;

protected:
    bool has_member(std::string_view name) const override;
    plat::Value get_member(std::string_view name) const override;
};

// The running host object: plat::self() when it is a HostObject, else nullptr.
HostObject* sys_host();

// The named-variable answers of a host object's own list (X(type, name) as above).
namespace host_detail {
inline plat::Value as_value(const plat::Value& v) { return v; }
inline plat::Value as_value(const std::string& s) { return plat::Value(s); }
inline plat::Value as_value(double d) { return plat::Value(d); }
inline plat::Value as_value(int i) { return plat::Value(i); }
}  // namespace host_detail

#define TAVELO_HOST_HAS(type, var) \
    if (name == #var) return true;
#define TAVELO_HOST_GET(type, var) \
    if (name == #var) return host_detail::as_value(var);
