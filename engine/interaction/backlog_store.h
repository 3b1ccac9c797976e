#pragma once
// The backlog store: the process-wide tables of past lines and voice clips, and the operations
// that fill, read and empty them. Entries reach it only through the commit of the pending log
// queue (engine/core/log_queue.h), one entry per event that staged records.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/containers.h"
#include "platform/runtime.h"
#include "platform/value.h"

// The object instance that hosts the backlog display. tavelo_log_init gives it this state; an
// instance that carries `log_touch_active` is the backlog object.
class LogObject : public plat::Instance {
public:
    int button_count = 0;
    plat::Value button_hover = -1, button_select = -1, button_result = -1;
    int mouse_hover = 0;
    int mouse_hover_enable = 1;
    int mouse_hover_check = 0;
    double mouse_xprevious = 0, mouse_yprevious = 0;
    double action_delta = 0;
    double action_image_index = 0;
    double room_delta = 1000000.0 / 60.0;
    double room_factor = 1;
    double room_image_rate = 1;
    double room_multiplier = 1;
    double trig_sine = 0, trig_cosine = 1;
    int log_current = -1;
    int log_count = 0;
    int log_event = -1;
    double log_y = 0;
    double log_ycurrent = 0;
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

// Adds to the entry with the key (made when missing): a text becomes a new line (with a
// speaker name from three arguments on, styled from eleven), an existing sound asset appends
// its name and "|" to the voice list. Then the oldest entry goes when the limit is passed.
// Arguments: key, text or sound, [name], [font, c1, c2, c3, c4, shadow, outline, halign].
void tavelo_log_add_v(std::span<const plat::Value> args);
template <class... A>
void tavelo_log_add(A&&... args) {
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_log_add_v(v);
}

// Number of entries; 0 without an entry table.
int tavelo_log_count();
// Key of the entry at a position (negative: the newest; past the end: the last); -1 when the
// table is missing or empty.
int tavelo_log_get_index(double position);
// Frees the backlog tables with everything they own, stops a replaying clip, hides the backlog
// (lifting the engine pause when it was shown); with destroy 1 destroys the running instance.
void tavelo_log_clear(double destroy = 0);

// The speaker name wrapped in the markup of the label style remembered for it.
std::string sys_log_get_style(const std::string& name);
