// Keyboard, pointer, touch and gamepad state, fed by SDL events and by the input script.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/draw.h"
#include "platform/internal/backend.h"
#include "platform/runtime.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr int key_slots = 256;
constexpr int buttons = 4;  // index 1..3
constexpr int gamepad_slots = 4;

// held lasts from press to release; pressed and released last until the next input_frame_begin.
// Slot 0 of each array is unused, as buttons count from 1.
struct Pointer {
    double x = 0, y = 0;  // window coordinates
    std::array<bool, buttons> held{}, pressed{}, released{};
};

// The last values asked for, kept for every slot even when no device is there to receive them;
// light is -1 until one has been set.
struct Pad {
    double left = 0, right = 0;
    int light = -1;
};

enum class Op {
    key_down,
    key_up,
    key_repeat,
    text,
    pointer_move,
    pointer_down,
    pointer_up,
    wheel,
    touch_down,
    touch_move,
    touch_up,
    quit
};

struct ScriptEvent {
    Op op;
    int a = 0;  // key, button, device, wheel direction (+1 up, -1 down)
    double x = 0, y = 0;
    std::string text;
};

// The one store of input state, apart from the virtual pad's index. SDL events and script events
// write to the same fields, so the queries cannot tell the two apart.
struct InputState {
    std::array<bool, key_slots> held{}, pressed{}, released{};
    int last_key = key::none;
    std::string last_char;
    std::array<Pointer, pointer_devices> ptr{};
    bool wheel_up = false, wheel_down = false;
    std::array<Pad, gamepad_slots> pads{};
    // Owned here: the handle must be closed before it is overwritten or the state is reset.
    SDL_GameController* pad0 = nullptr;
    std::map<SDL_FingerID, int> fingers;  // finger -> device
    // A multimap keeps events of one frame in the order they were added, which click needs: its
    // move must be applied before its press.
    std::multimap<long long, ScriptEvent> script;
    bool quit = false;
    long long frame = 0;              // the frame whose input was gathered last
    long long held_through = -1;      // keyboard held for its owner through this frame
    int owner_scopes = 0;             // KeyboardOwner scopes alive
    long long pad_requests = 0;       // rumble and light-bar requests sent to pad 0
};

InputState& in() {
    static InputState s;
    return s;
}

// ---- Applying events (shared by SDL and the script) ----
void key_down(int k) {
    if (k <= key::any || k >= key_slots) return;
    InputState& s = in();
    // Pressed is set only on the change from up to down, so a second down event for a held key
    // makes no new press. A tap within one frame leaves both pressed and released set while held
    // is false.
    if (!s.held[k]) s.pressed[k] = true;
    s.held[k] = true;
    s.last_key = k;
}

// The system's key repeat: no new press, but a key forgotten by input_clear while still down
// is held again, as the keyboard reports it.
void key_repeat(int k) {
    if (k <= key::any || k >= key_slots) return;
    in().held[static_cast<size_t>(k)] = true;
}

void key_up(int k) {
    if (k <= key::any || k >= key_slots) return;
    InputState& s = in();
    // A key whose held flag input_clear has dropped gives no release when it really goes up.
    if (s.held[k]) s.released[k] = true;
    s.held[k] = false;
}

// The last whole UTF-8 character of a text.
std::string last_utf8_char(const std::string& t) {
    if (t.empty()) return t;
    // Step back over continuation bytes (10xxxxxx) to the byte that starts the character: for
    // "a\xC3\xA9" i goes from 2 to 1 and the two bytes of the last character are returned.
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    return t.substr(i);
}

void typed(const std::string& t) {
    if (!t.empty()) in().last_char = last_utf8_char(t);
}

void button_down(int dev, int b) {
    // Also drops the -1 that stands for a mouse button without a mapping.
    if (dev < 0 || dev >= pointer_devices || b < 1 || b >= buttons) return;
    Pointer& p = in().ptr[static_cast<size_t>(dev)];
    if (!p.held[b]) p.pressed[b] = true;
    p.held[b] = true;
}

void button_up(int dev, int b) {
    if (dev < 0 || dev >= pointer_devices || b < 1 || b >= buttons) return;
    Pointer& p = in().ptr[static_cast<size_t>(dev)];
    if (p.held[b]) p.released[b] = true;
    p.held[b] = false;
}

void move(int dev, double x, double y) {
    if (dev < 0 || dev >= pointer_devices) return;
    in().ptr[static_cast<size_t>(dev)].x = x;
    in().ptr[static_cast<size_t>(dev)].y = y;
}

void apply(const ScriptEvent& e) {
    switch (e.op) {
    case Op::key_down: key_down(e.a); break;
    case Op::key_up: key_up(e.a); break;
    case Op::key_repeat: key_repeat(e.a); break;
    case Op::text: typed(e.text); break;
    case Op::pointer_move: move(0, e.x, e.y); break;
    case Op::pointer_down: button_down(0, e.a); break;
    case Op::pointer_up: button_up(0, e.a); break;
    case Op::wheel: (e.a > 0 ? in().wheel_up : in().wheel_down) = true; break;
    case Op::touch_down:
        move(e.a, e.x, e.y);
        button_down(e.a, pointer_left);
        break;
    case Op::touch_move: move(e.a, e.x, e.y); break;
    case Op::touch_up: button_up(e.a, pointer_left); break;
    case Op::quit: in().quit = true; break;
    }
}

int map_sdl_key(SDL_Keycode k) {
    // SDL's letter codes are lowercase; the slots use uppercase, so SDLK_c becomes 'C' (67).
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::f1 + (k - SDLK_F1);
    // SDL numbers numpad 1 to 9 in a row with 0 after 9, so 0 has its own case below. Numpad 5
    // becomes 101.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);  // numpad 1..9
    switch (k) {
    case SDLK_KP_0: return 96;
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return key::backspace;  // a phone's back button
    case SDLK_TAB: return key::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return key::control;
    case SDLK_LALT:
    case SDLK_RALT: return key::alt;
    case SDLK_ESCAPE: return key::escape;
    case SDLK_SPACE: return key::space;
    case SDLK_PAGEUP: return key::pageup;
    case SDLK_PAGEDOWN: return key::pagedown;
    case SDLK_END: return key::end;
    case SDLK_HOME: return key::home;
    case SDLK_LEFT: return key::left;
    case SDLK_UP: return key::up;
    case SDLK_RIGHT: return key::right;
    case SDLK_DOWN: return key::down;
    case SDLK_INSERT: return 45;
    // Punctuation keys by their usual virtual-key codes (US layout positions).
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return key::grave;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    case SDLK_DELETE: return key::del;
    default: return key::none;
    }
}

// Gives a finger its pointer device. A new finger takes the lowest free one: with fingers on 0 and
// 1, lifting the first frees 0 for the next touch. Only a finger-down may allocate; -1 means the
// finger is unknown or all devices are taken, and its events are dropped.
int finger_device(SDL_FingerID f, bool allocate) {
    auto& m = in().fingers;
    auto it = m.find(f);
    if (it != m.end()) return it->second;
    if (!allocate) return -1;
    for (int d = 0; d < pointer_devices; ++d) {
        bool used = std::any_of(m.begin(), m.end(), [&](auto& kv) { return kv.second == d; });
        if (!used) {
            m[f] = d;
            return d;
        }
    }
    return -1;
}

// ---- Script parsing ----
std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool parse_number(std::string_view w, double& out) {
    if (w.empty()) return false;
    std::string t(w);
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // A pointer at "nan" or "inf" would poison every position computed from it.
    return end && *end == '\0' && std::isfinite(out);
}

bool parse_int(std::string_view w, long long& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word must be a number that fits: "12x" and an overflowing value both fail.
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// The words are views into line, so parse_event and input_script_load can find a word's offset by
// subtracting pointers; line must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

int button_from_name(std::string_view w) {
    std::string u = upper(w);
    if (u == "LEFT") return pointer_left;
    if (u == "RIGHT") return pointer_right;
    if (u == "MIDDLE") return pointer_middle;
    return -1;
}

// Parses one event (without its frame); key_press and click add a second event for frame + 1.
bool parse_event(long long frame, std::string_view line, std::string& err) {
    // Each branch checks its arguments before the first emplace, so a line that fails schedules
    // nothing.
    std::string_view rest = line;
    auto w = words(line);
    if (w.empty()) {
        err = "no event";
        return false;
    }
    // Presses and clicks also schedule frame + 1.
    if (frame == std::numeric_limits<long long>::max()) {
        err = "frame number too large";
        return false;
    }
    std::string op(w[0]);
    auto& script = in().script;
    ScriptEvent e{};
    // n counts the event name too. This must pass before point or device is used, since their
    // words are read from w without a range check.
    auto want = [&](size_t n) {
        if (w.size() == n) return true;
        err = "'" + op + "' takes " + std::to_string(n - 1) + " argument(s)";
        return false;
    };
    auto point = [&](size_t at) {
        if (!parse_number(w[at], e.x) || !parse_number(w[at + 1], e.y)) {
            err = "bad coordinates";
            return false;
        }
        return true;
    };
    auto device = [&](std::string_view s) {
        long long d = -1;
        if (!parse_int(s, d) || d < 0 || d >= pointer_devices) {
            err = "device must be 0 to 4";
            return false;
        }
        e.a = static_cast<int>(d);
        return true;
    };
    if (op == "key_down" || op == "key_up" || op == "key_press" || op == "key_repeat") {
        if (!want(2)) return false;
        e.a = key_from_name(w[1]);
        if (e.a <= key::any) {
            err = "unknown key '" + std::string(w[1]) + "'";
            return false;
        }
        e.op = op == "key_up" ? Op::key_up : op == "key_repeat" ? Op::key_repeat : Op::key_down;
        script.emplace(frame, e);
        if (op == "key_press") {
            // The release comes one frame later, so a key_press at frame 5 is held during 5 and
            // released in 6.
            e.op = Op::key_up;
            script.emplace(frame + 1, e);
        }
        return true;
    }
    if (op == "text") {
        // The text is cut from the line itself rather than from the words, so inner spaces
        // survive: "text a b" gives "a b". Of that, typed keeps only the last character as
        // last_char.
        size_t at = static_cast<size_t>(w[0].data() - rest.data()) + w[0].size();
        while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t')) ++at;
        std::string t(rest.substr(at));
        while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
        if (t.empty()) {
            err = "'text' needs a character";
            return false;
        }
        e.op = Op::text;
        e.text = t;
        script.emplace(frame, e);
        return true;
    }
    if (op == "pointer_move" || op == "click") {
        if (!want(3) || !point(1)) return false;
        e.op = Op::pointer_move;
        script.emplace(frame, e);
        // Move and press fall in this frame and the release in the next: "click 10 20" at frame 5
        // puts the pointer there and presses in 5, then releases in 6.
        if (op == "click") {
            e.op = Op::pointer_down;
            e.a = pointer_left;
            script.emplace(frame, e);
            e.op = Op::pointer_up;
            script.emplace(frame + 1, e);
        }
        return true;
    }
    if (op == "pointer_down" || op == "pointer_up") {
        if (!want(2)) return false;
        e.a = button_from_name(w[1]);
        if (e.a < 0) {
            err = "button must be left, right or middle";
            return false;
        }
        e.op = op == "pointer_down" ? Op::pointer_down : Op::pointer_up;
        script.emplace(frame, e);
        return true;
    }
    if (op == "wheel") {
        if (!want(2)) return false;
        std::string d = upper(w[1]);
        if (d != "UP" && d != "DOWN") {
            err = "wheel goes up or down";
            return false;
        }
        e.op = Op::wheel;
        e.a = d == "UP" ? 1 : -1;
        script.emplace(frame, e);
        return true;
    }
    if (op == "touch_down" || op == "touch_move") {
        if (!want(4) || !device(w[1]) || !point(2)) return false;
        e.op = op == "touch_down" ? Op::touch_down : Op::touch_move;
        script.emplace(frame, e);
        return true;
    }
    if (op == "touch_up") {
        if (!want(2) || !device(w[1])) return false;
        e.op = Op::touch_up;
        script.emplace(frame, e);
        return true;
    }
    if (op == "quit") {
        if (!want(1)) return false;
        e.op = Op::quit;
        script.emplace(frame, e);
        return true;
    }
    err = "unknown event '" + op + "'";
    return false;
}

std::string_view strip_comment(std::string_view line) {
    // A '#' anywhere starts a comment, inside a text event too.
    size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    return line;
}

bool blank(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Window coordinates -> application surface -> room, through the draw view.
void window_to_room(double wx, double wy, double& rx, double& ry) {
    View v = internal::draw_view();
    double ww = std::max(1, window_width()), wh = std::max(1, window_height());
    // The application surface is stretched over the window.
    int aw = surface_get_width(application_surface());
    int ah = surface_get_height(application_surface());
    if (aw <= 0 || ah <= 0) {  // no drawing back end: the size it would have
        aw = internal::app_surface_width();
        ah = internal::app_surface_height();
    }
    // Example: x 200 in a window 800 wide with a surface 400 wide is surface x 100. With port_x 0,
    // port_width 400 and width 200 the room x is v.x + 100 * 200 / 400 = v.x + 50.
    double sx = wx * aw / ww;
    double sy = wy * ah / wh;
    double pw = std::max(1, v.port_width), ph = std::max(1, v.port_height);
    rx = v.x + (sx - v.port_x) * v.width / pw;
    ry = v.y + (sy - v.port_y) * v.height / ph;
}

const Pointer* pointer(int dev) {
    if (dev < 0 || dev >= pointer_devices) return nullptr;
    return &in().ptr[static_cast<size_t>(dev)];
}

bool any_of(const std::array<bool, key_slots>& a) {
    return std::any_of(a.begin() + 2, a.end(), [](bool b) { return b; });
}

bool key_query(const std::array<bool, key_slots>& a, int k) {
    // key::any and key::none are questions about the whole keyboard: none is true when no key has
    // its flag set.
    if (k == key::any) return any_of(a);
    if (k == key::none) return !any_of(a);
    if (k < 0 || k >= key_slots) return false;
    return a[static_cast<size_t>(k)];
}

}  // namespace

// ---- Keyboard ----
namespace {
// Whether the keyboard is hidden from the caller: held for its owner, outside the owner's scope.
bool keys_hidden() {
    const InputState& s = in();
    // Example: keyboard_hold_through(10) hides the keys through frame 10 and shows them again from
    // 11. The recorded state keeps changing meanwhile, and code inside a KeyboardOwner scope still
    // sees it.
    return s.owner_scopes == 0 && s.frame <= s.held_through;
}
// A hidden keyboard answers as one with nothing pressed, so key::none is true and every other key
// false.
bool hidden_query(int k) { return k == key::none; }
}  // namespace

bool key_held(int k) { return keys_hidden() ? hidden_query(k) : key_query(in().held, k); }
bool key_pressed(int k) { return keys_hidden() ? hidden_query(k) : key_query(in().pressed, k); }
bool key_released(int k) { return keys_hidden() ? hidden_query(k) : key_query(in().released, k); }
int last_key() { return keys_hidden() ? key::none : in().last_key; }
void set_last_key(int k) { in().last_key = k; }
const std::string& last_char() {
    static const std::string nothing;
    return keys_hidden() ? nothing : in().last_char;
}
void set_last_char(std::string s) { in().last_char = std::move(s); }

// Forgets what is down without reporting releases. Positions, last_key, last_char, the finger map
// and the pending script stay; a key still down physically becomes held again through key_repeat,
// with no new press.
void input_clear() {
    InputState& s = in();
    s.held.fill(false);
    s.pressed.fill(false);
    s.released.fill(false);
    for (Pointer& p : s.ptr) {
        p.held.fill(false);
        p.pressed.fill(false);
        p.released.fill(false);
    }
    s.wheel_up = s.wheel_down = false;
}

void keyboard_hold_through(long long frame) { in().held_through = frame; }
bool keyboard_held_for_owner() { return in().frame <= in().held_through; }
// Scopes are counted, so they may nest; during a hold the keys are hidden again when the last one
// ends.
KeyboardOwner::KeyboardOwner() { ++in().owner_scopes; }
KeyboardOwner::~KeyboardOwner() { --in().owner_scopes; }

int key_from_name(std::string_view name) {
    std::string u = upper(name);
    // One letter or digit is that key and not a code: "5" is '5' (53), while "65" falls through to
    // the code lookup at the end and gives 'A'.
    if (u.size() == 1 && (std::isalnum(static_cast<unsigned char>(u[0])))) return u[0];
    static const std::pair<const char*, int> names[] = {
        {"SPACE", key::space},       {"ENTER", key::enter},       {"RETURN", key::enter},
        {"ESCAPE", key::escape},     {"ESC", key::escape},        {"TAB", key::tab},
        {"BACKSPACE", key::backspace}, {"SHIFT", key::shift},     {"CONTROL", key::control},
        {"CTRL", key::control},      {"ALT", key::alt},           {"LEFT", key::left},
        {"RIGHT", key::right},       {"UP", key::up},             {"DOWN", key::down},
        {"HOME", key::home},         {"END", key::end},           {"PAGEUP", key::pageup},
        {"PAGEDOWN", key::pagedown}, {"DELETE", key::del},        {"DEL", key::del},
        {"GRAVE", key::grave},       {"INSERT", 45},
    };
    for (auto& [n, k] : names)
        if (u == n) return k;
    if (u.size() >= 2 && u[0] == 'F') {
        long long n = 0;
        // "F5" gives key::f1 + 4; "F13" goes on to the code lookup, which rejects it, and ends as
        // -1.
        if (parse_int(std::string_view(u).substr(1), n) && n >= 1 && n <= 12)
            return key::f1 + static_cast<int>(n) - 1;
    }
    long long code = 0;
    if (parse_int(u, code) && code > key::any && code < key_slots) return static_cast<int>(code);
    return -1;
}

// ---- Pointer ----
double pointer_x() {
    double rx, ry;
    window_to_room(in().ptr[0].x, in().ptr[0].y, rx, ry);
    return rx;
}

double pointer_y() {
    double rx, ry;
    window_to_room(in().ptr[0].x, in().ptr[0].y, rx, ry);
    return ry;
}

// Overlay positions skip the view and scale straight from window size: x 400 in a window 800 wide
// is 160 on an overlay 320 wide. A device out of range gives 0.
double pointer_overlay_x(int dev) {
    const Pointer* p = pointer(dev);
    if (!p) return 0;
    return p->x * overlay_width() / std::max(1, window_width());
}

double pointer_overlay_y(int dev) {
    const Pointer* p = pointer(dev);
    if (!p) return 0;
    return p->y * overlay_height() / std::max(1, window_height());
}

bool pointer_held(int button, int dev) {
    const Pointer* p = pointer(dev);
    return p && button >= 1 && button < buttons && p->held[button];
}
bool pointer_pressed(int button, int dev) {
    const Pointer* p = pointer(dev);
    return p && button >= 1 && button < buttons && p->pressed[button];
}
bool pointer_released(int button, int dev) {
    const Pointer* p = pointer(dev);
    return p && button >= 1 && button < buttons && p->released[button];
}
bool wheel_up() { return in().wheel_up; }
bool wheel_down() { return in().wheel_down; }

// ---- Gamepad ----
namespace {
Pad* pad(int slot) {
    if (slot < 0 || slot >= gamepad_slots) return nullptr;
    return &in().pads[static_cast<size_t>(slot)];
}
}  // namespace

void gamepad_set_vibration(int slot, double left, double right) {
    Pad* p = pad(slot);
    if (!p) return;
    // Stored before the check for hardware, so the getters return the clamped request for any
    // valid slot, pad or no pad.
    p->left = std::clamp(left, 0.0, 1.0);
    p->right = std::clamp(right, 0.0, 1.0);
    // Sent only to a pad that says it has motors.
    if (slot == 0 && gamepad_has_vibration(0)) {
        // Adding 0.5 rounds before the cast cuts the fraction: 0.5 becomes 32768, and 1.0 gives
        // 65535.5, which still fits as 65535.
        auto motor = [](double v) { return static_cast<Uint16>(v * 65535.0 + 0.5); };
        // Held until changed: a long duration, renewed by every call.
        ++in().pad_requests;
        // With both motors at zero the duration is 0, which stops the rumble.
        SDL_GameControllerRumble(in().pad0, motor(p->left), motor(p->right),
                                 p->left > 0 || p->right > 0 ? 100000 : 0);
    }
}

double gamepad_vibration_left(int slot) {
    Pad* p = pad(slot);
    return p ? p->left : 0;
}

double gamepad_vibration_right(int slot) {
    Pad* p = pad(slot);
    return p ? p->right : 0;
}

void gamepad_set_light(int slot, int bgr) {
    Pad* p = pad(slot);
    if (!p) return;
    p->light = bgr & 0xFFFFFF;
    // Sent only to a pad that says it has a light bar.
    if (slot == 0 && gamepad_has_light(0)) {
        ++in().pad_requests;
        // The low byte is red and the third is blue, so 0x0000FF lights the bar red and 0xFF0000
        // blue.
        SDL_GameControllerSetLED(in().pad0, static_cast<Uint8>(p->light & 0xFF),
                                 static_cast<Uint8>((p->light >> 8) & 0xFF),
                                 static_cast<Uint8>((p->light >> 16) & 0xFF));
    }
}

int gamepad_light(int slot) {
    Pad* p = pad(slot);
    return p ? p->light : -1;
}

// Only slot 0 is ever tied to a device; the others just store values.
bool gamepad_connected(int slot) { return slot == 0 && in().pad0 != nullptr; }

bool gamepad_has_vibration(int slot) {
    return gamepad_connected(slot) && SDL_GameControllerHasRumble(in().pad0) == SDL_TRUE;
}

bool gamepad_has_light(int slot) {
    return gamepad_connected(slot) && SDL_GameControllerHasLED(in().pad0) == SDL_TRUE;
}

long long gamepad_requests_sent() { return in().pad_requests; }

namespace {
int virtual_pad = -1;  // the joystick index of the attached virtual pad
// SDL reports rumble or a light for a virtual pad when the matching callback is set, so these need
// only return 0 for success.
int accept_rumble(void*, Uint16, Uint16) { return 0; }
int accept_light(void*, Uint8, Uint8, Uint8) { return 0; }
}  // namespace

bool gamepad_attach_virtual(bool vibration, bool light) {
    gamepad_detach_virtual();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    if (vibration) desc.Rumble = accept_rumble;
    if (light) desc.SetLED = accept_light;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) {
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    // The new pad is open by now, so a failure above has left a real pad in slot 0 in place.
    // Closing it here makes room for the virtual one.
    internal::input_close_gamepads();
    in().pad0 = pad;
    virtual_pad = index;
    return true;
}

void gamepad_detach_virtual() {
    if (virtual_pad < 0) return;
    // Close the controller before its joystick is detached. Slot 0 then stays empty until
    // something opens a pad again.
    internal::input_close_gamepads();
    SDL_JoystickDetachVirtual(virtual_pad);
    virtual_pad = -1;
}

// ---- Scripted input ----
bool input_script_add(long long frame, std::string_view line) {
    // Blank and comment lines count as success. An event for a frame already begun is not lost: it
    // runs at the next input_frame_begin.
    line = strip_comment(line);
    if (blank(line)) return true;
    std::string err;
    if (parse_event(frame, line, err)) return true;
    std::fprintf(stderr, "input script: frame %lld: %s\n", frame, err.c_str());
    return false;
}

bool input_script_load(const std::string& path) {
    std::error_code ec;
    // The type is checked first to give a folder or a missing file its own message; passing ec
    // keeps status from throwing.
    const auto kind = std::filesystem::status(path, ec).type();
    if (kind == std::filesystem::file_type::not_found) {
        std::fprintf(stderr, "input script: there is no file %s\n", path.c_str());
        return false;
    }
    if (kind == std::filesystem::file_type::directory) {
        std::fprintf(stderr, "input script: %s is a folder, not a file\n", path.c_str());
        return false;
    }
    std::ifstream f(path);
    if (!f) {
        std::fprintf(stderr, "input script: cannot open %s\n", path.c_str());
        return false;
    }
    // A bad line is reported and skipped while the rest are still scheduled, so false can mean a
    // partly loaded script. Events are added to those already pending.
    bool ok = true;
    std::string raw;
    int number = 0;
    while (std::getline(f, raw)) {
        ++number;
        std::string_view line = strip_comment(raw);
        if (blank(line)) continue;
        auto w = words(line);
        long long frame = 0;
        std::string err;
        if (!parse_int(w[0], frame) || frame < 0) {
            err = "a line starts with its frame number";
        } else {
            std::string_view rest =
                line.substr(static_cast<size_t>(w[0].data() - line.data()) + w[0].size());
            if (parse_event(frame, rest, err)) continue;
        }
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), number, err.c_str());
        ok = false;
    }
    return ok;
}

bool input_script_check(const std::string& path) {
    // The pending script is set aside so that the trial load neither mixes with it nor leaves its
    // events behind. The content of a moved-from map is unspecified, hence the clear.
    auto kept = std::move(in().script);
    in().script.clear();
    const bool ok = input_script_load(path);
    in().script = std::move(kept);
    return ok;
}

void input_script_clear() { in().script.clear(); }

// ---- Seam ----
namespace internal {

// Starts a frame: one-frame flags are dropped, then the events due are applied. SDL events for the
// frame must be handed over after this call, or the flags they set are wiped before the frame can
// read them.
void input_frame_begin(long long frame) {
    InputState& s = in();
    s.frame = frame;
    s.pressed.fill(false);
    s.released.fill(false);
    for (Pointer& p : s.ptr) {
        p.pressed.fill(false);
        p.released.fill(false);
    }
    s.wheel_up = s.wheel_down = false;
    // Events scripted for this frame, and any left behind for earlier ones.
    auto end = s.script.upper_bound(frame);
    // Copied out because the erase frees the map's entries. The copy keeps map order, so with
    // frames 3 and 5 pending, frame 5 runs the older event first.
    std::vector<ScriptEvent> due;
    for (auto it = s.script.begin(); it != end; ++it) due.push_back(it->second);
    s.script.erase(s.script.begin(), end);
    for (const ScriptEvent& e : due) apply(e);
}

void input_handle_event(const SDL_Event& e) {
    InputState& s = in();
    switch (e.type) {
    case SDL_QUIT: s.quit = true; break;
    case SDL_KEYDOWN: {
        int k = map_sdl_key(e.key.keysym.sym);
        if (e.key.repeat)
            key_repeat(k);
        else
            key_down(k);
        break;
    }
    case SDL_KEYUP: key_up(map_sdl_key(e.key.keysym.sym)); break;
    case SDL_TEXTINPUT: typed(e.text.text); break;
    case SDL_MOUSEMOTION:
        // SDL also sends touches as mouse events; taking both would count the finger twice, so the
        // made-up ones are ignored here and for buttons.
        if (e.motion.which != SDL_TOUCH_MOUSEID) move(0, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = e.button.button == SDL_BUTTON_LEFT    ? pointer_left
                : e.button.button == SDL_BUTTON_RIGHT ? pointer_right
                : e.button.button == SDL_BUTTON_MIDDLE ? pointer_middle
                                                       : -1;
        // The position is taken even for a button with no mapping, whose b of -1 button_down and
        // button_up ignore.
        move(0, e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            button_down(0, b);
        else
            button_up(0, b);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports reversed signs; turning them back makes positive mean up. A
        // purely sideways scroll has y 0 and sets neither flag.
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (y > 0) s.wheel_up = true;
        if (y < 0) s.wheel_down = true;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int dev = finger_device(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (dev < 0) break;
        // SDL gives finger positions as 0 to 1 fractions of the window: 0.5 in a window 800 wide
        // is x 400.
        move(dev, e.tfinger.x * window_width(), e.tfinger.y * window_height());
        if (e.type == SDL_FINGERDOWN) button_down(dev, pointer_left);
        if (e.type == SDL_FINGERUP) {
            button_up(dev, pointer_left);
            s.fingers.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, which is a joystick index; for a removed one it is an instance id,
        // so the removal case compares ids instead. Later pads are ignored while slot 0 is filled.
        if (!s.pad0) s.pad0 = SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (s.pad0 &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pad0)) == e.cdevice.which) {
            SDL_GameControllerClose(s.pad0);
            s.pad0 = nullptr;
        }
        break;
    default: break;
    }
}

bool input_quit_requested() { return in().quit; }

void input_reset() {
    // Close first: assigning a fresh state would lose the only handle to the open pad. The script,
    // the finger map and any keyboard hold are wiped as well.
    input_close_gamepads();
    InputState& s = in();
    s = InputState{};
}

void input_open_gamepads() {
    InputState& s = in();
    // Takes the first controller that opens; one that fails leaves pad0 null and the loop tries
    // the next.
    for (int i = 0; i < SDL_NumJoysticks() && !s.pad0; ++i)
        if (SDL_IsGameController(i)) s.pad0 = SDL_GameControllerOpen(i);
}

void input_close_gamepads() {
    if (in().pad0) {
        SDL_GameControllerClose(in().pad0);
        // Nulled so that a second call does nothing and the gamepad queries report no pad.
        in().pad0 = nullptr;
    }
}

}  // namespace internal
}  // namespace plat
