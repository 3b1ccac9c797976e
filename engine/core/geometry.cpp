/*
 * Turns offsets by an angle, works out row origins, tests the pointer against rectangles and
 * switches the hover cursor. The rotation functions that take an angle store its sine and cosine
 * through point_rot_prefetch, then call their angle-free form, which reads the pair back through
 * rot_cache. That pair and the hover flags depend on plat::self(), so a call made under another
 * instance works on other state.
 */
#include "engine/core/geometry.h"

#include <cmath>
#include <numbers>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/host_object.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace {

struct Trig {
    double sine = 0, cosine = 1;
};

// Code that runs outside any instance keeps one cache of its own.
Trig outside_cache;

// The cache of the calling instance: a host object (engine or backlog object) has its own
// members; any other instance keeps it in its variables trig_sine and trig_cosine.
Trig rot_cache() {
    plat::Instance* self = plat::self();
    // A host object is an instance too, so it has to be tested before the general case.
    if (HostObject* h = sys_host()) return {h->trig_sine, h->trig_cosine};
    if (!self) return outside_cache;
    const plat::Value sine = self->get_variable("trig_sine");
    const plat::Value cosine = self->get_variable("trig_cosine");
    // Unless both variables hold numbers the default pair applies, sine 0 and cosine 1, which
    // leaves offsets unrotated.
    if (!sine.is_number() || !cosine.is_number()) return {};
    return {sine.num(), cosine.num()};
}

// Must pick its storage in the same order as rot_cache, or the pair written here is not the one
// read back.
void set_rot_cache(Trig t) {
    plat::Instance* self = plat::self();
    if (HostObject* h = sys_host()) {
        h->trig_sine = t.sine;
        h->trig_cosine = t.cosine;
    } else if (self) {
        self->set_variable("trig_sine", t.sine);
        self->set_variable("trig_cosine", t.cosine);
    } else {
        outside_cache = t;
    }
}

double s() { return rot_cache().sine; }
double c() { return rot_cache().cosine; }

}  // namespace

void point_rot_prefetch(double angle) {
    if (angle == 0) {
        set_rot_cache({0, 1});
        return;
    }
    const double rad = angle * std::numbers::pi / 180.0;
    set_rot_cache({std::sin(rad), std::cos(rad)});
}

// With y growing downwards a positive angle turns counter-clockwise: at 90 degrees the offset (10,
// 0) becomes x = 0 here and y = -10 in point_rot_y.
double point_rot_x(double x, double y) { return x * c() + y * s(); }
double point_rot_x(double x, double y, double angle) {
    point_rot_prefetch(angle);
    return point_rot_x(x, y);
}
double point_rot_y(double x, double y) { return -x * s() + y * c(); }
double point_rot_y(double x, double y, double angle) {
    point_rot_prefetch(angle);
    return point_rot_y(x, y);
}
double dist_rot_x(double length) { return length * c(); }
double dist_rot_x(double length, double angle) {
    point_rot_prefetch(angle);
    return dist_rot_x(length);
}
double dist_rot_y(double length) { return -length * s(); }
double dist_rot_y(double length, double angle) {
    point_rot_prefetch(angle);
    return dist_rot_y(length);
}
// Only the offset is rotated, the base is added as it is: x = 100 with offset (10, 0) at 90
// degrees stays 100.
double vec_rot_x(double x, double /*y*/, double dx, double dy) { return x + dx * c() + dy * s(); }
double vec_rot_x(double x, double y, double dx, double dy, double angle) {
    point_rot_prefetch(angle);
    return vec_rot_x(x, y, dx, dy);
}
double vec_rot_y(double /*x*/, double y, double dx, double dy) { return y - dx * s() + dy * c(); }
double vec_rot_y(double x, double y, double dx, double dy, double angle) {
    point_rot_prefetch(angle);
    return vec_rot_y(x, y, dx, dy);
}

void sys_orig_init(plat::Handle table, int row, double xorig, double yorig) {
    if (!plat::grid_exists(table)) return;
    const double w = plat::grid_get(table, ent_width, row).num();
    const double h = plat::grid_get(table, ent_height, row).num();
    // For a size of 200, -1 gives 100 and -2 gives 200; any other value, even -5, passes through
    // as pixels.
    auto code = [](double v, double size) {
        if (v == -1) return size * 0.5;
        if (v == -2) return size;
        return v;
    };
    plat::grid_set(table, ent_xorig, row, code(xorig, w));
    plat::grid_set(table, ent_yorig, row, code(yorig, h));
}

namespace {
int inside(double px, double py, double x, double y, double w, double h) {
    // Both edges are excluded: x = 10 with w = 20 accepts 11 and 29 but not 10 or 30, and a zero
    // size accepts nothing.
    return (x < px && px < x + w && y < py && py < y + h) ? 1 : 0;
}
}  // namespace

int mouse_region(double x, double y, double width, double height) {
    return inside(plat::pointer_x(), plat::pointer_y(), x, y, width, height);
}

int mouse_region_gui(double x, double y, double width, double height) {
    return inside(plat::pointer_overlay_x(0), plat::pointer_overlay_y(0), x, y, width, height);
}

void sys_cursor_apply(int value) {
    if (value > 0) {
        // A sprite cursor only when the sprite exists; a positive number naming no sprite is no
        // system cursor either, so the system default shows.
        plat::cursor_set(plat::sprite_exists(value) ? value : cursor_system);
        return;
    }
    plat::cursor_set(value);
}

void sys_mouse_hover(double state) {
    HostObject* h = sys_host();
    if (!h) return;
    int* enable = &h->mouse_hover_enable;
    int* check = &h->mouse_hover_check;
    if (state == 1) {
        // The flag follows the hover even while the cursor switch is disabled, so enabling it in
        // mid-hover shows no pointer until the next hover begins.
        if (*check == 0) {
            if (*enable == 1) sys_cursor_apply(global.cursor_pointer);
            *check = 1;
        }
        return;
    }
    // Every state but 1 ends the hover. sys_jump_resolve sets the flag to 1 before passing 0,
    // which forces the default cursor back.
    if (*check == 1) {
        if (*enable == 1) sys_cursor_apply(global.cursor_default);
        *check = 0;
    }
}
