// Objects, instances, rooms, views and the frame loop.
//
// Instances live in `order` (creation order) while alive. Destroyed or changed-away instances
// move to `graveyard` and are freed at the frame's safe point, so a pointer taken before the
// destruction stays valid until the event that asked for it has returned.
//
// Each pass of the frame (alarms, input, step, draw, overlay draw) walks a snapshot of the ids
// alive when the pass began and looks each one up again at its turn: an instance destroyed
// earlier in the pass gets no more events, one changed into another object gets the rest of
// the pass as its new object, and one created during the pass joins from the next pass (so an
// instance created in another's step first steps in the next frame, but is drawn in this one).
#include "platform/runtime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/internal/backend.h"
#include "platform/window.h"

namespace plat {

struct RuntimeAccess {
    static void set_identity(Instance& i, int id, int object) {
        i.id_ = id;
        i.object_ = object;
    }
    static void kill(Instance& i) { i.alive_ = false; }
    static auto& vars(Instance& i) { return i.vars_; }
    static bool has_member(const Instance& i, std::string_view n) { return i.has_member(n); }
    static Value get_member(const Instance& i, std::string_view n) { return i.get_member(n); }
    static bool set_member(Instance& i, std::string_view n, const Value& v) {
        return i.set_member(n, v);
    }
};

namespace {

struct ObjectDef {
    std::string name;
    ObjectFactory make;
    ObjectTypeThrower type = nullptr;
};

enum class Pending { none, room, restart_room, restart_game, end };

struct State {
    std::vector<ObjectDef> objects;

    std::vector<std::unique_ptr<Instance>> order;      // alive, creation order
    std::vector<std::unique_ptr<Instance>> graveyard;  // freed at the safe point
    std::unordered_map<int, Instance*> by_id;          // alive only
    int next_id = 100001;
    std::vector<Instance*> self_stack;
    bool draw_on = true;

    std::vector<RoomDef> rooms;
    int room = -1;
    std::array<View, 8> views{};
    Pending pending = Pending::none;
    int pending_room = -1;
    std::vector<std::function<void()>> startup_hooks;

    bool started = false;
    bool ended = false;
    RunOptions options;
    SDL_Window* window = nullptr;
    bool sdl_up = false, pads_up = false, gl_loaded = false;
    long long frame = 0;
    double dt = 0;  // seconds; 0 = measured
    double last_frame_us = 1e6 / 60;
    std::chrono::steady_clock::time_point frame_start{};
    internal::FrameFiles frame_files;
    StartTimes times;
};

State& st() {
    static State s;
    return s;
}

// Keeps the running instance for the length of one event.
struct SelfScope {
    explicit SelfScope(Instance* i) {
        st().self_stack.push_back(i);
        detail::running_instance = i;
    }
    ~SelfScope() {
        auto& stack = st().self_stack;
        stack.pop_back();
        detail::running_instance = stack.empty() ? nullptr : stack.back();
    }
    SelfScope(const SelfScope&) = delete;
    SelfScope& operator=(const SelfScope&) = delete;
};

void dispatch(Instance* inst, EventKind kind, int number) {
    SelfScope scope(inst);
    switch (kind) {
    case EventKind::Create: inst->on_create(); break;
    case EventKind::Destroy: inst->on_destroy(); break;
    case EventKind::Alarm: inst->on_alarm(number); break;
    case EventKind::Input: inst->on_input(); break;
    case EventKind::Step: inst->on_step(); break;
    case EventKind::Draw: inst->on_draw(); break;
    case EventKind::DrawOverlay: inst->on_draw_overlay(); break;
    case EventKind::User: inst->on_user(number); break;
    case EventKind::RoomEnd: inst->on_room_end(); break;
    }
}

// Moves an alive instance from `order` to the graveyard.
void bury(Instance* inst) {
    State& s = st();
    RuntimeAccess::kill(*inst);
    s.by_id.erase(inst->id());
    auto it = std::find_if(s.order.begin(), s.order.end(),
                           [&](const auto& p) { return p.get() == inst; });
    if (it != s.order.end()) {
        s.graveyard.push_back(std::move(*it));
        s.order.erase(it);
    }
}

std::vector<int> snapshot_ids() {
    std::vector<int> ids;
    ids.reserve(st().order.size());
    for (auto& p : st().order) ids.push_back(p->id());
    return ids;
}

// Every live instance goes, without destroy events (leaving a room, restarting, shutting down).
void clear_instances() {
    State& s = st();
    for (auto& p : s.order) {
        RuntimeAccess::kill(*p);
        s.graveyard.push_back(std::move(p));
    }
    s.order.clear();
    s.by_id.clear();
}

void free_graveyard() {
    // Destructors may (wrongly) destroy more; keep going until nothing is left.
    while (!st().graveyard.empty()) {
        auto dead = std::move(st().graveyard);
        st().graveyard.clear();
        dead.clear();
    }
}

View effective_view(const RoomDef& r, const std::array<View, 8>& views, int index) {
    View v = views[static_cast<size_t>(index)];
    if (index == 0 && (!r.views_enabled || !v.visible)) {
        v.visible = true;
        v.x = 0;
        v.y = 0;
        v.width = r.width;
        v.height = r.height;
        v.port_x = 0;
        v.port_y = 0;
        v.port_width = r.width;
        v.port_height = r.height;
    }
    if (v.width <= 0) v.width = r.width;
    if (v.height <= 0) v.height = r.height;
    if (v.port_width <= 0) v.port_width = static_cast<int>(v.width);
    if (v.port_height <= 0) v.port_height = static_cast<int>(v.height);
    return v;
}

void enter_room(int index) {
    State& s = st();
    clear_instances();
    s.room = index;
    const RoomDef& r = s.rooms[static_cast<size_t>(index)];
    s.views = r.views;
    // A view 0 left without a size shows the whole room (and says so to whoever reads it).
    View& v0 = s.views[0];
    if (!r.views_enabled) v0 = View{};  // views off: the whole room, whatever view 0 says
    if (v0.width <= 0 || v0.height <= 0) {
        v0.x = v0.y = 0;
        v0.width = r.width;
        v0.height = r.height;
    }
    if (v0.port_width <= 0 || v0.port_height <= 0) {
        v0.port_width = static_cast<int>(v0.width);
        v0.port_height = static_cast<int>(v0.height);
    }
    // The room's own list and code may ask for another room change; that waits for the next
    // safe point like any other.
    std::vector<RoomInstance> list = r.instances;
    std::function<void()> code = r.creation_code;
    for (const RoomInstance& ri : list) instance_create(ri.x, ri.y, ri.object);
    if (code) code();
}

void run_startup_hooks() {
    // Hooks may add hooks; those run too, after the ones before them.
    for (size_t i = 0; i < st().startup_hooks.size(); ++i) {
        auto fn = st().startup_hooks[i];
        if (fn) fn();
    }
}

void start_game() {
    run_startup_hooks();
    if (!st().rooms.empty()) enter_room(0);
}

// Opens the audio device on a thread of its own; kept once waited for, before anything else
// touches the audio. A start that fails first waits for it too, then closes it again.
class AudioOpening {
public:
    explicit AudioOpening(const RunOptions& options)
        : thread_([options] { internal::audio_open(options); }) {}
    ~AudioOpening() {
        wait();
        if (!kept_) internal::audio_close();
    }
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;
    void wait() {
        if (thread_.joinable()) thread_.join();
    }
    void keep() {
        wait();
        kept_ = true;
    }

private:
    std::thread thread_;
    bool kept_ = false;
};

// Seconds since `from`, and `from` moved on to now: one step of the start's split.
double lap(std::chrono::steady_clock::time_point& from) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - from).count();
    from = now;
    return s;
}

void run_pass(EventKind kind);

void safe_point() {
    State& s = st();
    free_graveyard();
    Pending p = s.pending;
    int target = s.pending_room;
    s.pending = Pending::none;
    if (p == Pending::room && (target < 0 || target >= room_count())) p = Pending::none;
    // Room-end events run before the room is left; a change they ask for waits for the next
    // safe point.
    if (p != Pending::none && s.room >= 0) run_pass(EventKind::RoomEnd);
    switch (p) {
    case Pending::none: break;
    case Pending::room: enter_room(target); break;
    case Pending::restart_room: enter_room(s.room); break;
    case Pending::restart_game:
        clear_instances();
        s.room = -1;
        start_game();
        break;
    case Pending::end: s.ended = true; break;
    }
    free_graveyard();
}

void run_pass(EventKind kind) {
    for (int id : snapshot_ids()) {
        auto it = st().by_id.find(id);
        if (it == st().by_id.end()) continue;
        Instance* inst = it->second;
        if ((kind == EventKind::Draw || kind == EventKind::DrawOverlay) &&
            (!st().draw_on || !inst->visible))
            continue;
        dispatch(inst, kind, 0);
    }
}

// Every alarm is counted down first, then the events of those that reached 0 run: an alarm
// set by an alarm event (of any instance) starts counting in the next frame.
void run_alarms() {
    std::vector<std::pair<int, int>> due;  // id, alarm
    for (auto& p : st().order)
        for (int n = 0; n < alarm_count; ++n) {
            int& a = p->alarm[static_cast<size_t>(n)];
            if (a > 0 && --a == 0) {
                a = -1;
                due.emplace_back(p->id(), n);
            }
        }
    for (auto [id, n] : due) {
        auto it = st().by_id.find(id);
        if (it != st().by_id.end()) dispatch(it->second, EventKind::Alarm, n);
    }
}

// Draw passes run in depth order: larger depth first (further back), ties in creation order.
void run_draw_pass(EventKind kind) {
    std::vector<std::pair<int, int>> ids;  // depth, id
    for (auto& p : st().order) ids.emplace_back(p->depth, p->id());
    std::stable_sort(ids.begin(), ids.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, id] : ids) {
        auto it = st().by_id.find(id);
        if (it == st().by_id.end()) continue;
        Instance* inst = it->second;
        if (!st().draw_on || !inst->visible) continue;
        dispatch(inst, kind, 0);
    }
}

bool debug_overlay_on = false;

// The live performance overlay; the drawing state the game set is left as it was.
void draw_debug_overlay() {
    int colour = draw_get_colour(), font = draw_get_font();
    int halign = draw_get_halign(), valign = draw_get_valign(), blend = gpu_get_blendmode();
    double alpha = draw_get_alpha();
    draw_set_font(-1);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    if (blend >= 0) gpu_set_blendmode(bm_normal);
    double us = frame_time_us();
    char text[128];
    std::snprintf(text, sizeof text, "%.0f fps  %.2f ms  %d instances  frame %lld",
                  us > 0 ? 1e6 / us : 0.0, us / 1000, instance_count(), frame_number());
    int w = string_width(text), h = string_height(text);
    draw_set_colour(c_black);
    draw_set_alpha(0.6);
    draw_rectangle(0, 0, w + 12, h + 8, false);
    draw_set_colour(0x40FF40);
    draw_set_alpha(1);
    draw_text(6, 4, text);
    draw_set_colour(colour);
    draw_set_alpha(alpha);
    draw_set_font(font);
    draw_set_halign(halign);
    draw_set_valign(valign);
    if (blend >= 0) gpu_set_blendmode(blend);
}

void close_platform() {
    State& s = st();
    internal::gfx_close();
    internal::audio_close();
    internal::input_close_gamepads();
    if (s.window) {
        internal::window_closing();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
}

}  // namespace

void debug_overlay_set(bool on) { debug_overlay_on = on; }
bool debug_overlay_visible() { return debug_overlay_on; }

// ---- Instance ----
const std::string& Instance::object_name() const {
    static const std::string none;
    if (object_ < 0 || object_ >= static_cast<int>(st().objects.size())) return none;
    return st().objects[static_cast<size_t>(object_)].name;
}

bool Instance::has_variable(std::string_view name) const {
    return has_member(name) || vars_.count(std::string(name)) > 0;
}

Value Instance::get_variable(std::string_view name) const {
    if (has_member(name)) return get_member(name);
    auto it = vars_.find(std::string(name));
    return it == vars_.end() ? Value{} : it->second;
}

void Instance::set_variable(std::string_view name, Value v) {
    if (set_member(name, v)) return;
    vars_[std::string(name)] = std::move(v);
}

void Instance::draw_self() const {
    if (sprite <= 0) return;
    draw_sprite_ext(sprite, static_cast<int>(std::floor(image_index)), x, y, image_xscale,
                    image_yscale, image_angle, image_blend, image_alpha);
}

bool Instance::pointer_over() const {
    if (!sprite_exists(sprite) || image_xscale == 0 || image_yscale == 0) return false;
    // The pointer in the sprite's own pixels: undo the rotation about x, y, then the scale.
    double dx = pointer_x() - x, dy = pointer_y() - y;
    double a = image_angle * 3.14159265358979323846 / 180;
    double lx = dx * std::cos(a) - dy * std::sin(a);  // rotations are counter-clockwise on
    double ly = dx * std::sin(a) + dy * std::cos(a);  // screen, with y growing downward
    double px = lx / image_xscale + sprite_get_xoffset(sprite);
    double py = ly / image_yscale + sprite_get_yoffset(sprite);
    return px >= 0 && py >= 0 && px < sprite_get_width(sprite) && py < sprite_get_height(sprite);
}

// ---- Objects ----
int object_register(std::string name, ObjectFactory make, ObjectTypeThrower type) {
    // Every registration is a new object: a name given twice never swaps the factory behind
    // a number someone already holds (object_find answers the latest of that name).
    auto& objs = st().objects;
    objs.push_back({std::move(name), std::move(make), type});
    return static_cast<int>(objs.size() - 1);
}

ObjectTypeThrower object_type_thrower(int object) {
    if (!object_exists(object)) return nullptr;
    return st().objects[static_cast<size_t>(object)].type;
}

int object_find(std::string_view name) {
    auto& objs = st().objects;
    for (size_t i = objs.size(); i-- > 0;)
        if (objs[i].name == name) return static_cast<int>(i);
    return -1;
}

bool object_exists(int object) {
    return object >= 0 && object < static_cast<int>(st().objects.size()) &&
           st().objects[static_cast<size_t>(object)].make;
}

std::string object_get_name(int object) {
    if (object < 0 || object >= static_cast<int>(st().objects.size())) return "";
    return st().objects[static_cast<size_t>(object)].name;
}

// ---- Instances ----
Instance* instance_create(double x, double y, int object) {
    if (!object_exists(object)) return nullptr;
    State& s = st();
    std::unique_ptr<Instance> made = s.objects[static_cast<size_t>(object)].make();
    if (!made) return nullptr;
    Instance* inst = made.get();
    RuntimeAccess::set_identity(*inst, s.next_id++, object);
    inst->x = x;
    inst->y = y;
    s.order.push_back(std::move(made));
    s.by_id[inst->id()] = inst;
    dispatch(inst, EventKind::Create, 0);
    return inst;
}

void instance_destroy(Instance* inst, bool run_destroy_event) {
    if (!inst || !inst->alive()) return;
    // Buried first: a destroy event that destroys itself again, or is reached twice, is a no-op.
    bury(inst);
    if (run_destroy_event) dispatch(inst, EventKind::Destroy, 0);
}

Instance* instance_change(Instance* inst, int object, bool perform_events) {
    if (!inst || !inst->alive() || !object_exists(object)) return nullptr;
    State& s = st();
    std::unique_ptr<Instance> made = s.objects[static_cast<size_t>(object)].make();
    if (!made) return nullptr;
    Instance* next = made.get();
    if (perform_events) dispatch(inst, EventKind::Destroy, 0);
    if (!inst->alive()) return nullptr;  // its destroy event destroyed it
    RuntimeAccess::set_identity(*next, inst->id(), object);
    next->x = inst->x;
    next->y = inst->y;
    next->depth = inst->depth;
    next->visible = inst->visible;
    next->alarm = inst->alarm;
    RuntimeAccess::vars(*next) = RuntimeAccess::vars(*inst);
    // The new instance takes the old one's place in the creation order.
    auto it = std::find_if(s.order.begin(), s.order.end(),
                           [&](const auto& p) { return p.get() == inst; });
    RuntimeAccess::kill(*inst);
    s.graveyard.push_back(std::move(*it));
    *it = std::move(made);
    s.by_id[next->id()] = next;
    if (perform_events) dispatch(next, EventKind::Create, 0);
    return next;
}

Instance* instance_find(int id) {
    auto it = st().by_id.find(id);
    return it == st().by_id.end() ? nullptr : it->second;
}

bool instance_exists(int id) { return instance_find(id) != nullptr; }

std::vector<Instance*> instances() {
    std::vector<Instance*> out;
    out.reserve(st().order.size());
    for (auto& p : st().order) out.push_back(p.get());
    return out;
}

std::vector<Instance*> instances_of(int object) {
    std::vector<Instance*> out;
    for (auto& p : st().order)
        if (p->object_index() == object) out.push_back(p.get());
    return out;
}

int instance_count(int object) {
    if (object < 0) return static_cast<int>(st().order.size());
    return static_cast<int>(instances_of(object).size());
}

void event_perform(Instance* inst, EventKind kind, int number) {
    if (!inst) return;
    if (kind == EventKind::Alarm && (number < 0 || number >= alarm_count)) return;
    dispatch(inst, kind, number);
}

void with_instance(Instance* inst, const std::function<void()>& fn) {
    if (!inst || !fn) return;
    SelfScope scope(inst);
    fn();
}

void set_draw_enabled(bool on) { st().draw_on = on; }
bool draw_enabled() { return st().draw_on; }

// ---- Rooms and views ----
int room_add(RoomDef def) {
    if (def.width < 1) def.width = 1;
    if (def.height < 1) def.height = 1;
    st().rooms.push_back(std::move(def));
    return static_cast<int>(st().rooms.size() - 1);
}

int room_find(std::string_view name) {
    auto& rooms = st().rooms;
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].name == name) return static_cast<int>(i);
    return -1;
}

int room_count() { return static_cast<int>(st().rooms.size()); }
int room_current() { return st().room; }

std::string room_get_name(int room) {
    if (room < 0 || room >= room_count()) return "";
    return st().rooms[static_cast<size_t>(room)].name;
}

int room_width() { return st().room >= 0 ? st().rooms[static_cast<size_t>(st().room)].width : 0; }
int room_height() {
    return st().room >= 0 ? st().rooms[static_cast<size_t>(st().room)].height : 0;
}

View& view(int index) {
    return st().views[static_cast<size_t>(std::clamp(index, 0, 7))];
}

void room_goto(int room) {
    if (room < 0 || room >= room_count()) return;
    State& s = st();
    if (s.pending == Pending::end) return;
    s.pending = Pending::room;
    s.pending_room = room;
}

void room_goto_next() {
    if (st().room + 1 < room_count()) room_goto(st().room + 1);
}

void room_restart() {
    if (st().room < 0 || st().pending == Pending::end) return;
    st().pending = Pending::restart_room;
}

void game_restart() {
    if (st().pending == Pending::end) return;
    st().pending = Pending::restart_game;
}

void game_end() { st().pending = Pending::end; }

void add_startup_hook(std::function<void()> fn) { st().startup_hooks.push_back(std::move(fn)); }

// ---- Seam ----
namespace internal {

SDL_Window* sdl_window() { return st().window; }

// SDL and the GL driver stay loaded for the life of the process: runs (and tests) open and
// close only windows. Unloading the driver between runs would gain nothing and would leave
// the driver's own allocations unattributable to the leak checker.
bool video_start(bool headless, std::string& error, const std::string& driver) {
    State& s = st();
    if (s.sdl_up) return true;
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A hint: SDL_VIDEODRIVER in the environment still wins over it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.empty() ? nullptr : driver.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        SDL_Quit();  // so that a second start, with another driver, begins afresh
        return false;
    }
    s.sdl_up = true;
    s.pads_up = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

std::string video_driver() {
    const char* d = st().sdl_up ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

std::string frame_file(const std::string& dir, long long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

bool save_frame(long long frame) {
    State& s = st();
    std::string file = frame_file(s.options.frames_dir, frame);
    if (!gfx_save_frame_png(file)) {
        if (s.frame_files.failed.empty()) s.frame_files.failed = file;
        return false;
    }
    ++s.frame_files.written;
    s.frame_files.last = std::move(file);
    return true;
}

const FrameFiles& frame_files() { return st().frame_files; }

// The application surface covers every visible view's port (the room itself when views are
// off; the window before the first room).
std::pair<int, int> app_surface_size() {
    State& s = st();
    if (s.room < 0) return {s.options.window_width, s.options.window_height};
    const RoomDef& r = s.rooms[static_cast<size_t>(s.room)];
    if (!r.views_enabled) return {r.width, r.height};
    int w = 0, h = 0;
    for (int i = 0; i < 8; ++i) {
        View v = effective_view(r, s.views, i);
        if (!v.visible) continue;
        w = std::max(w, v.port_x + v.port_width);
        h = std::max(h, v.port_y + v.port_height);
    }
    return {std::max(w, 1), std::max(h, 1)};
}

int app_surface_width() { return app_surface_size().first; }
int app_surface_height() { return app_surface_size().second; }

View draw_view() {
    State& s = st();
    if (s.room < 0) {
        View v;
        v.visible = true;
        v.width = v.port_width = s.options.window_width;
        v.height = v.port_height = s.options.window_height;
        return v;
    }
    return effective_view(s.rooms[static_cast<size_t>(s.room)], s.views, 0);
}

}  // namespace internal

// ---- The frame loop ----
const StartTimes& start_times() { return st().times; }

int frame_rate() { return 60; }
double frame_time_us() { return st().last_frame_us; }
long long frame_number() { return st().frame; }

bool runtime_start(const RunOptions& options) {
    State& s = st();
    if (s.started) runtime_shutdown();
    s.options = options;
    s.ended = false;
    s.frame = 0;
    s.pending = Pending::none;
    s.draw_on = true;
    s.dt = options.dt > 0 ? options.dt : (options.headless ? 1.0 / 60 : 0);
    s.last_frame_us = (s.dt > 0 ? s.dt : 1.0 / 60) * 1e6;
    global_random().seed_with(options.seed);
    s.times = {};
    auto clock = std::chrono::steady_clock::now();

    const char* program = options.program.c_str();
    if (!options.input.empty() && !input_script_load(options.input)) {
        std::fprintf(stderr, "%s: cannot use the input script %s\n", program,
                     options.input.c_str());
        input_script_clear();
        return false;
    }
    if (std::string error; !internal::video_start(options.headless, error)) {
        std::fprintf(stderr, "%s: cannot start the video system: %s\n", program, error.c_str());
        return false;
    }
    if (s.pads_up) internal::input_open_gamepads();
    // The audio device opens while the GL driver loads and the window and its context are
    // made, which need none of it (a system's device can take a while to answer, and so can
    // the driver); the start-up hooks come after both.
    AudioOpening audio(options);

    internal::gfx_prepare_window();
    if (!s.gl_loaded) s.gl_loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    s.times.video = lap(clock);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE |
                   (options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, std::max(1, options.window_width),
                                std::max(1, options.window_height), flags);
    if (!s.window) {
        std::fprintf(stderr, "%s: cannot open the window: %s\n", program, SDL_GetError());
        audio.wait();
        close_platform();
        return false;
    }
    internal::window_opened(s.window, options.headless);
    s.started = true;
    s.frame_files = {};
    s.times.window = lap(clock);

    // The application surface follows the first room when there is one.
    int aw = options.window_width, ah = options.window_height;
    if (!s.rooms.empty()) {
        const RoomDef& r = s.rooms[0];
        aw = r.width;
        ah = r.height;
        if (r.views_enabled && r.views[0].visible) {
            View v = effective_view(r, r.views, 0);
            aw = v.port_x + v.port_width;
            ah = v.port_y + v.port_height;
        }
    }
    if (!internal::gfx_open(s.window, aw, ah)) {
        audio.wait();
        close_platform();
        s.started = false;
        return false;
    }
    if (options.headless && options.discard_pixels) internal::gfx_discard_pixels(true);
    internal::gfx_show_frames(!options.headless);
    s.times.context = lap(clock);
    audio.keep();  // without a device it has said so once, and the game runs silent
    s.times.audio = lap(clock);

    run_startup_hooks();
    s.times.hooks = lap(clock);
    if (!s.rooms.empty()) enter_room(0);
    s.times.first_room = lap(clock);
    s.frame_start = std::chrono::steady_clock::now();
    return true;
}

bool runtime_frame() {
    State& s = st();
    if (!s.started || s.ended) return false;

    // Events and input of this frame.
    internal::input_frame_begin(s.frame);
    SDL_Event e;
    while (SDL_PollEvent(&e)) internal::input_handle_event(e);
    if (internal::input_quit_requested()) game_end();

    double dt = s.dt > 0 ? s.dt : s.last_frame_us / 1e6;
    run_alarms();
    run_pass(EventKind::Input);
    run_pass(EventKind::Step);
    internal::audio_update(dt);

    int background = s.room >= 0 ? s.rooms[static_cast<size_t>(s.room)].background : 0;
    internal::gfx_frame_begin(background);
    run_draw_pass(EventKind::Draw);
    internal::gfx_overlay_begin();
    run_draw_pass(EventKind::DrawOverlay);
    if (debug_overlay_on && internal::gfx_is_open()) draw_debug_overlay();
    if (int spr = cursor_sprite(); spr > 0 && internal::gfx_is_open())
        draw_sprite(spr, 0, pointer_overlay_x(), pointer_overlay_y());
    internal::gfx_frame_end();

    bool last = s.options.frames >= 0 && s.frame + 1 >= s.options.frames;
    if (!s.options.frames_dir.empty() && s.options.frames_every > 0 &&
        (s.frame + 1) % s.options.frames_every == 0 && !last)
        internal::save_frame(s.frame);

    safe_point();
    ++s.frame;
    if (s.frame == 1) {
        // The first frame's own cost, before any pacing of the frame loop.
        auto from = s.frame_start;
        s.times.first_frame = lap(from);
    }

    // Frame timing: fixed, or measured (a window holds 60 frames per second).
    auto now = std::chrono::steady_clock::now();
    if (!s.options.headless) {
        auto target = s.frame_start + std::chrono::microseconds(1000000 / frame_rate());
        if (now < target) {
            std::this_thread::sleep_until(target);
            now = std::chrono::steady_clock::now();
        }
    }
    if (s.dt <= 0)
        s.last_frame_us =
            std::chrono::duration<double, std::micro>(now - s.frame_start).count();
    s.frame_start = now;
    return !s.ended;
}

void runtime_shutdown() {
    State& s = st();
    clear_instances();
    free_graveyard();
    s.rooms.clear();
    s.room = -1;
    s.views = {};
    s.startup_hooks.clear();
    s.pending = Pending::none;
    s.draw_on = true;
    debug_overlay_on = false;
    s.self_stack.clear();
    detail::running_instance = nullptr;
    close_platform();
    input_script_clear();
    internal::input_reset();
    internal::window_reset();
    s.started = false;
    s.ended = false;
    s.frame = 0;
}

}  // namespace plat
