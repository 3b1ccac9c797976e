#pragma once
// Boots the runtime headless for a test: fixed frame time, a room of given objects, N frames
// with scripted input, and access to the instances.
//
//     plat::test::Harness h;                      // a fresh runtime (nothing left of the last test)
//     h.room<Engine, Backlog>("rm_test");         // room 0 with one of each, at (0, 0)
//     h.input(2, "key_press SPACE");              // frame 2 (frames count from 0)
//     h.start();                                  // start-up hooks, then room 0 is entered
//     h.run(5);                                   // five frames
//     auto* e = h.first<Engine>();
//
// Objects are C++ types registered once per test program under their name; rooms, instances,
// start-up hooks, scripted input and containers are gone when the harness is destroyed.
#include <cstdint>
#include <initializer_list>
#include <typeinfo>
#include <utility>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/runtime.h"

namespace plat::test {

// Registers T under `name` (once; later calls answer the same number).
template <class T>
int object(const std::string& name) {
    return object_register<T>(name);
}

// Registers T under a name made from its C++ type when not yet registered (types of the same
// name in different test files get different objects; object_find is not meant for them).
std::string type_object_name(const char* mangled);
template <class T>
int object() {
    if (object_index<T>() < 0) object_register<T>(type_object_name(typeid(T).name()));
    return object_index<T>();
}

class Harness {
public:
    // Headless, 1/60 s frames, a 1280x720 window.
    static RunOptions default_options();
    explicit Harness(RunOptions options = default_options());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    RunOptions& options() { return options_; }

    // Adds a room (rooms are ordered by the order they are added).
    int add_room(RoomDef def);
    // Adds a room of the given size with one instance of each type at (0, 0), in order.
    template <class... Ts>
    int room(std::string name = "rm_test", int width = 1920, int height = 1080) {
        RoomDef def;
        def.name = std::move(name);
        def.width = width;
        def.height = height;
        (def.instances.push_back({object<Ts>(), 0, 0}), ...);
        return add_room(std::move(def));
    }

    // Scripted input: one event line (see platform/input.h) for a frame.
    Harness& input(long long frame, const std::string& line);
    // The same for the next frame to run.
    Harness& input_next(const std::string& line);
    // Window coordinates of a room point, through view 0 of the current room (start first).
    std::pair<double, double> window_point(double room_x, double room_y) const;
    // A click (press, and release on the next frame) at a room point, e.g. on an instance.
    Harness& click_room(long long frame, double room_x, double room_y);

    // Opens the headless runtime; fails the test (and answers false) when it cannot.
    bool start();
    // Runs n frames (starting first when needed); answers false when the game ended earlier.
    bool run(int n = 1);
    long long frame() const { return frame_number(); }

    // A pixel of the last frame drawn (the application surface), 0xAABBGGRR; 0 outside it.
    std::uint32_t pixel(int x, int y) const;

    template <class T>
    T* first() const {
        auto all = instances_of_type<T>();
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> all() const {
        return instances_of_type<T>();
    }

private:
    RunOptions options_;
    bool started_ = false;
};

}  // namespace plat::test
