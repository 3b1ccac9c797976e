#pragma once
// Rooms, objects, instances and the frame loop.
//
// An object is a C++ type derived from Instance, registered under a name. Instances are created
// at a position (their creation event runs at once, inside the caller's event), receive the
// per-frame events, and are destroyed or changed into another object. Destruction and room
// changes take effect at the frame's safe point, so code that asked for them keeps running on
// valid memory until its event returns.
//
// One frame, in order: alarms, input events, step, draw, overlay draw, then the safe point
// (deferred destruction, then a pending room change, restart or end).
//
// Each pass visits the instances alive when it began, in creation order (the draw passes in
// depth order: larger depth first, ties in creation order). An instance destroyed during a pass
// gets no more events; one created during a pass joins from the next pass, so an instance
// created in another's step runs its creation event at once, first steps in the next frame and
// is drawn in this one; one changed into another object gets the rest of the frame as the new
// object (the passes it already had are not repeated).
//
// Alarms count frames: at the start of every frame each positive alarm of every instance is
// lowered by one, then the events of those that reached 0 run (alarm[n] = k set in frame f fires
// in frame f + k, also when an alarm event set it); the event sees alarm[n] at -1 and may set
// it again. 0 and negative alarms never fire.
//
// Leaving a room (go to, restart, game restart, game end) first runs every instance's room-end
// event, then removes the instances without their destroy events.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/value.h"

namespace plat {

enum class EventKind { Create, Destroy, Alarm, Input, Step, Draw, DrawOverlay, User, RoomEnd };
constexpr int alarm_count = 12;

class Instance {
public:
    Instance() = default;
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Events; the defaults do nothing.
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_alarm(int /*n*/) {}
    virtual void on_input() {}  // keyboard and pointer bindings, before every step
    virtual void on_step() {}
    virtual void on_draw() { draw_self(); }  // the instance's sprite, when it has one
    virtual void on_draw_overlay() {}  // overlay (screen) coordinates, after every draw
    virtual void on_user(int /*n*/) {}
    // At the safe point, before the room is left (go to, restart, game restart, game end).
    virtual void on_room_end() {}

    int id() const { return id_; }
    int object_index() const { return object_; }
    const std::string& object_name() const;
    bool alive() const { return alive_; }  // false once destroyed or changed away

    // Named variables. An instance carries a variable when a typed member answers for the name
    // (override has_member / get_member) or when one was set by name.
    bool has_variable(std::string_view name) const;
    Value get_variable(std::string_view name) const;  // undefined when absent
    void set_variable(std::string_view name, Value v);

    double x = 0, y = 0;
    int depth = 0;
    bool visible = true;  // draw events run only while visible (and drawing is enabled)
    std::array<int, alarm_count> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // The instance's own picture (sprites are numbered from 1; 0 is none). Frames do not
    // advance by themselves: the object sets image_index.
    int sprite = 0;
    double image_index = 0;
    double image_xscale = 1, image_yscale = 1, image_angle = 0;  // angle in degrees
    int image_blend = 0xFFFFFF;
    double image_alpha = 1;
    // Draws the sprite at x, y with the image settings; nothing without a sprite.
    void draw_self() const;
    // Whether the pointer (room coordinates) lies inside the sprite's drawn rectangle.
    bool pointer_over() const;

protected:
    virtual bool has_member(std::string_view /*name*/) const { return false; }
    virtual Value get_member(std::string_view /*name*/) const { return {}; }
    // Answers true when a typed member took the value; otherwise set_variable keeps it by name.
    virtual bool set_member(std::string_view /*name*/, const Value& /*v*/) { return false; }

private:
    friend struct RuntimeAccess;
    int id_ = -1;
    int object_ = -1;
    bool alive_ = true;
    std::unordered_map<std::string, Value> vars_;
};

// ---- Objects ----
using ObjectFactory = std::function<std::unique_ptr<Instance>()>;
// Throws a null pointer of the object's C++ type, so that a catch clause can tell whether the
// type is (or derives from) another one without any instance being made (see object_is).
using ObjectTypeThrower = void (*)();
// Answers the new object's number. Names should be unique; a name given again makes another
// object, and object_find then answers the latest of that name. An object registered without
// a thrower has no known type: object_is answers false for it.
int object_register(std::string name, ObjectFactory make, ObjectTypeThrower type = nullptr);
template <class T>
struct ObjectOf {
    static inline int index = -1;
};
// Registers T once (a second call answers the first number).
template <class T>
int object_register(std::string name) {
    if (ObjectOf<T>::index < 0)
        ObjectOf<T>::index = object_register(
            std::move(name), [] { return std::make_unique<T>(); },
            [] { throw static_cast<T*>(nullptr); });
    return ObjectOf<T>::index;
}
// The registered type thrower of an object; nullptr for an unknown or untyped object.
ObjectTypeThrower object_type_thrower(int object);
// Whether the instances of an object are a Base (the type or one derived from it publicly),
// told from the registered type alone: no instance is made and no event runs.
template <class Base>
bool object_is(int object) {
    const ObjectTypeThrower type = object_type_thrower(object);
    if (!type) return false;
    try {
        type();
    } catch (Base*) {
        return true;
    } catch (...) {
    }
    return false;
}
template <class T>
int object_index() {
    return ObjectOf<T>::index;
}
int object_find(std::string_view name);  // -1 when no object has the name
bool object_exists(int object);
std::string object_get_name(int object);  // "" when unknown

// ---- Instances ----
// Creates an instance and runs its creation event at once; nullptr for an unknown object.
Instance* instance_create(double x, double y, int object);
template <class T>
T* instance_create(double x, double y) {
    return static_cast<T*>(instance_create(x, y, object_index<T>()));
}
// Runs the destroy event (unless told not to) and removes the instance from every later event
// of the frame; its memory is released at the safe point.
void instance_destroy(Instance* inst, bool run_destroy_event = true);
// Changes the instance into another object: the new instance keeps the id, position, depth,
// visibility, alarms and named variables. With events, the old destroy event and the new
// creation event run. The old pointer stays valid (but not alive) until the safe point; the
// answer is the new instance (nullptr for an unknown object, and nothing changes).
Instance* instance_change(Instance* inst, int object, bool perform_events);
Instance* instance_find(int id);  // nullptr when no live instance has the id
bool instance_exists(int id);
std::vector<Instance*> instances();  // live instances in creation order
std::vector<Instance*> instances_of(int object);
int instance_count(int object = -1);  // -1: every object
template <class T>
std::vector<T*> instances_of_type() {  // live instances that are a T (or derived from it)
    std::vector<T*> out;
    for (Instance* i : instances())
        if (auto* t = dynamic_cast<T*>(i)) out.push_back(t);
    return out;
}
// Makes the instance perform one of its own events now.
void event_perform(Instance* inst, EventKind kind, int number = 0);

// The running instance ("self"): the one whose event is running, or the one a with_instance
// block runs as. nullptr outside any event. Asked at every engine call, so it is one read.
namespace detail {
inline Instance* running_instance = nullptr;  // the top of the runtime's stack of events
}
inline Instance* self() { return detail::running_instance; }
// Runs fn with `inst` as the running instance, then restores the previous one.
void with_instance(Instance* inst, const std::function<void()>& fn);

// One switch for every instance's draw and overlay draw events.
void set_draw_enabled(bool on);
bool draw_enabled();

// ---- Rooms and views ----
struct View {
    bool visible = false;
    double x = 0, y = 0, width = 0, height = 0;  // the room region the view shows
    int port_x = 0, port_y = 0, port_width = 0, port_height = 0;  // where it lands in the window
};
struct RoomInstance {
    int object = -1;
    double x = 0, y = 0;
};
struct RoomDef {
    std::string name;
    int width = 1920, height = 1080;
    bool views_enabled = true;
    std::array<View, 8> views{};  // view 0 without a size shows the whole room (filled in on entry)
    int background = 0;           // blue-green-red colour the room is cleared to
    std::vector<RoomInstance> instances;
    std::function<void()> creation_code;  // runs after the room's instances are created
};
int room_add(RoomDef def);  // rooms are ordered by the order they were added
int room_find(std::string_view name);  // -1 when unknown
int room_count();
int room_current();  // -1 before the first room
std::string room_get_name(int room);
int room_width();
int room_height();
View& view(int index);  // views of the current room; index clamped to 0..7
// Requests; each takes effect at the frame's safe point. An unknown room is ignored.
void room_goto(int room);
void room_goto_next();
void room_restart();
void game_restart();  // start-up hooks again, then the first room
void game_end();

// Start-up hooks run once, in the order added, before the first room.
void add_startup_hook(std::function<void()> fn);

// ---- The frame loop ----
struct RunOptions {
    bool headless = false;   // no visible window: the offscreen video driver
    int frames = -1;         // stop after this many frames; -1 runs until game_end or quit
    double dt = 0;           // fixed frame time in seconds; 0 = measured real time
    std::string screenshot;  // PNG of the last frame
    std::string audio_out;   // WAV of the mixed audio
    std::string input;       // file of scripted input events
    std::string frames_dir;  // headless: where frames are written (empty: none)
    int frames_every = 0;    // headless: write every Nth frame into frames_dir (0: none)
    int window_width = 1280, window_height = 720;
    // Headless: the frame's draw passes run in full (the drawing calls, surfaces and sizes as
    // ever) but colour no pixel, for runs that read none back: what the frames, the screenshot
    // and pixel reads show is then left blank. The fill is most of a headless frame's cost.
    bool discard_pixels = false;
    std::string title = "Tavelo";
    std::uint64_t seed = 1;
    std::string program = "tavelo";  // the name the program's messages start with
};
// Parses the flags every program of ours takes (--headless, --frames N, --dt S,
// --screenshot FILE, --audio-out FILE.wav, --input FILE, --frames-dir DIR, --frames-every N,
// --size WxH, --seed N, --help; "--flag=value" works too). On a bad flag or value it prints
// the usage to stderr and answers false; the caller then exits with status 2. --help prints
// the usage to stdout and exits the program with status 0. `usage_name` is the program name
// (it becomes `program`). Only the form of the values is checked here; run checks the files.
bool parse_run_options(int argc, char** argv, RunOptions& out, std::string_view usage_name);

// Runs a program: checks the files its flags name, opens the window (or the offscreen one),
// runs the start-up hooks, enters the first room and runs frames until the game ends or the
// frame limit is reached, then writes the screenshot and says where everything went. Answers
// the exit status:
//   0  the run went through;
//   1  it could not start (no video, no drawing) or could not write what it was asked to;
//   2  a flag's file cannot be used, found before anything runs: an --input script that is
//      missing, a folder or has lines that cannot be read; a --screenshot or --audio-out file,
//      or a --frames-dir folder, that cannot be written.
// Relative paths are taken from the working folder. Frames go to --frames-dir (default
// out/frames) when headless or with --frames-every; the frame files of an earlier run there are
// removed first, so the folder holds this run's frames only. A run that wants a window but
// finds no display to show it on (none set, or the one set cannot be opened) says so and runs
// headless instead, 300 frames of 1/60 s unless --frames and --dt say otherwise.
int run(const RunOptions& options);
// For tests: the same set-up without the loop, then one frame per call; false once the game
// has ended. runtime_shutdown destroys every instance and closes what was opened.
bool runtime_start(const RunOptions& options);
bool runtime_frame();
void runtime_shutdown();

// Where the last start's time went, in seconds, each step measured on its own: the video
// system (SDL and its driver, loaded once a process), the window, the drawing context (the GL
// context, the default program, the application surface), the audio device, the start-up
// hooks, entering the first room, and the first frame (its events, draw and present). All 0
// before a start; first_frame stays 0 until the first frame has run.
struct StartTimes {
    double video = 0, window = 0, context = 0, audio = 0, hooks = 0, first_room = 0,
           first_frame = 0;
    double total() const {
        return video + window + context + audio + hooks + first_room + first_frame;
    }
};
const StartTimes& start_times();

int frame_rate();           // nominal frames per second (60)
double frame_time_us();     // real duration of the last frame in microseconds (fixed with dt)
long long frame_number();   // frames completed since start

}  // namespace plat
