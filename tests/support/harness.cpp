/*
 * Drives the one process-wide runtime for a test. Construction and destruction both shut that
 * runtime down and reset the containers, so a second Harness would end the first one's run. Rooms
 * and input go to the runtime's global functions; the object itself holds just the options and
 * whether the start succeeded.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/window.h"

namespace plat::test {

std::string type_object_name(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free as the deleter; when it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

RunOptions Harness::default_options() {
    RunOptions o;
    o.headless = true;
    o.dt = 1.0 / 60;
    o.frames = -1;
    o.title = "Tavelo test";
    return o;
}

Harness::Harness(RunOptions options) : options_(std::move(options)) {
    // Overwrite 0 lets a driver already set in the environment win.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // SDL would turn SIGINT and SIGTERM into a quit request that a hung test never reads; the
    // test runner's SIGTERM has to end the process.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    runtime_shutdown();  // whatever an earlier test left behind
    containers_reset();
}

Harness::~Harness() {
    runtime_shutdown();
    containers_reset();
}

int Harness::add_room(RoomDef def) { return room_add(std::move(def)); }

Harness& Harness::input(long long frame, const std::string& line) {
    EXPECT_TRUE(input_script_add(frame, line)) << "bad input line: " << line;
    return *this;
}

Harness& Harness::input_next(const std::string& line) { return input(frame_number(), line); }

bool Harness::start() {
    if (started_) return true;
    // Changes made through options() count until this succeeds; after a failure the next call
    // tries again.
    started_ = runtime_start(options_);
    EXPECT_TRUE(started_) << "the runtime did not start headless";
    return started_;
}

std::pair<double, double> Harness::window_point(double room_x, double room_y) const {
    const View& v = view(0);
    double aw = surface_get_width(application_surface());
    double ah = surface_get_height(application_surface());
    // With no usable surface size, the far corner of the view's port stands in.
    if (aw <= 0 || ah <= 0) {
        aw = v.port_x + v.port_width;
        ah = v.port_y + v.port_height;
    }
    // Room to surface, then surface to window: with a 1920x1080 view and a 1280x720 port, both at
    // (0, 0), a 1280x720 surface and a 640x360 window, (960, 540) becomes (640, 360), then (320,
    // 180).
    double sx = (room_x - v.x) * v.port_width / v.width + v.port_x;
    double sy = (room_y - v.y) * v.port_height / v.height + v.port_y;
    return {sx * window_width() / aw, sy * window_height() / ah};
}

Harness& Harness::click_room(long long frame, double room_x, double room_y) {
    // Converted at the time of this call, not at `frame`: a view that moves in between changes
    // what the click hits.
    auto [wx, wy] = window_point(room_x, room_y);
    return input(frame, "click " + std::to_string(wx) + " " + std::to_string(wy));
}

std::uint32_t Harness::pixel(int x, int y) const {
    return surface_getpixel(application_surface(), x, y);
}

bool Harness::run(int n) {
    if (!start()) return false;
    for (int i = 0; i < n; ++i)
        if (!runtime_frame()) return false;
    return true;
}

}  // namespace plat::test
