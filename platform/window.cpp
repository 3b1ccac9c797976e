// The window, the display, the overlay size, cursors and the operating-system type.
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/draw.h"
#include "platform/internal/backend.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace plat {
namespace {

// The one record behind every call here. Without a window, its fields hold what the next one
// should open with; with a window, size and position are refreshed from SDL whenever they are
// asked for.
struct WindowState {
    SDL_Window* win = nullptr;
    bool headless = false;
    int w = 1280, h = 720;
    int x = 0, y = 0;
    // These two flags tell window_opened which stored values were really asked for; without them
    // the defaults above would override the window's own position and size.
    bool position_set = false;
    bool size_set = false;
    bool fullscreen = false;
    int overlay_w = 0, overlay_h = 0;  // 0: follow the window
    int cursor = cursor::system_default;
    // Indexed by SDL's cursor number, filled on first use by apply_cursor and owned here until
    // window_closing frees them.
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};
    bool os_overridden = false;
    Os os_override = Os::linux;
};

// A function-local static is built on the first call, so the setters work before any window
// exists.
WindowState& ws() {
    static WindowState s;
    return s;
}

Os native_os() {
#if defined(__ANDROID__)
    return Os::android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return Os::ios;
#else
    return Os::macos;
#endif
#elif defined(_WIN32)
    return Os::windows;
#else
    return Os::linux;
#endif
}

// SDL's system cursor for one of our codes; -1 when the code has none (the default is used).
int system_cursor(int code) {
    switch (code) {
    case cursor::arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case cursor::cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case cursor::beam: return SDL_SYSTEM_CURSOR_IBEAM;
    case cursor::size_nesw: return SDL_SYSTEM_CURSOR_SIZENESW;
    case cursor::size_ns: return SDL_SYSTEM_CURSOR_SIZENS;
    case cursor::size_nwse: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case cursor::size_we: return SDL_SYSTEM_CURSOR_SIZEWE;
    // SDL has no up-arrow or help cursor, so both codes share the plain arrow.
    case cursor::up_arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case cursor::hourglass: return SDL_SYSTEM_CURSOR_WAIT;
    case cursor::drag: return SDL_SYSTEM_CURSOR_HAND;
    case cursor::app_start: return SDL_SYSTEM_CURSOR_WAITARROW;
    case cursor::help: return SDL_SYSTEM_CURSOR_ARROW;
    case cursor::hand: return SDL_SYSTEM_CURSOR_HAND;
    case cursor::size_all: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return -1;
    }
}

// system_default and none have to be named here because system_cursor gives -1 for them; otherwise
// cursor_set would turn a request for no cursor into the default one.
bool known_system_code(int code) {
    return code == cursor::system_default || code == cursor::none || system_cursor(code) >= 0;
}

// Does nothing without a window: the code stays in the state and window_opened calls this again to
// make it visible.
void apply_cursor() {
    WindowState& s = ws();
    if (!s.win) return;
    int code = s.cursor;
    if (code == cursor::none || code > 0) {  // a sprite cursor is drawn by the drawing layer
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // An earlier none or sprite code may have hidden the pointer, so it is shown again before its
    // shape is chosen.
    SDL_ShowCursor(SDL_ENABLE);
    int sys = system_cursor(code);
    if (sys < 0) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    SDL_Cursor*& c = s.cursors[static_cast<size_t>(sys)];
    // When creation fails the entry stays null: the default cursor is shown, and the next request
    // for this shape tries again.
    if (!c) c = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(sys));
    SDL_SetCursor(c ? c : SDL_GetDefaultCursor());
}

}  // namespace

int window_width() {
    // SDL fills in both dimensions at once, so the stored pair stays consistent, and it remains
    // readable after the window has closed.
    if (ws().win) SDL_GetWindowSize(ws().win, &ws().w, &ws().h);
    return ws().w;
}

int window_height() {
    if (ws().win) SDL_GetWindowSize(ws().win, &ws().w, &ws().h);
    return ws().h;
}

void window_set_size(int w, int h) {
    if (w < 1 || h < 1) return;
    ws().w = w;
    ws().h = h;
    ws().size_set = true;
    if (ws().win) SDL_SetWindowSize(ws().win, w, h);
}

int window_x() {
    if (ws().win) SDL_GetWindowPosition(ws().win, &ws().x, &ws().y);
    return ws().x;
}

int window_y() {
    if (ws().win) SDL_GetWindowPosition(ws().win, &ws().x, &ws().y);
    return ws().y;
}

void window_set_position(int x, int y) {
    ws().x = x;
    ws().y = y;
    ws().position_set = true;
    if (ws().win) SDL_SetWindowPosition(ws().win, x, y);
}

bool window_fullscreen() { return ws().fullscreen; }

void window_set_fullscreen(bool on) {
    // Stored even when headless, where SDL is not asked to change anything, so window_fullscreen
    // still reports what was set.
    ws().fullscreen = on;
    if (ws().win && !ws().headless)
        SDL_SetWindowFullscreen(ws().win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool window_has_focus() {
    if (!ws().win || ws().headless) return true;
    return (SDL_GetWindowFlags(ws().win) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int display_width() {
    if (ws().win && !ws().headless) {
        SDL_DisplayMode m;
        // SDL returns a negative index on failure; max turns that into display 0. If the mode
        // query fails too, the window's width is the answer.
        int index = std::max(0, SDL_GetWindowDisplayIndex(ws().win));
        if (SDL_GetDesktopDisplayMode(index, &m) == 0) return m.w;
    }
    return window_width();
}

int display_height() {
    if (ws().win && !ws().headless) {
        SDL_DisplayMode m;
        int index = std::max(0, SDL_GetWindowDisplayIndex(ws().win));
        if (SDL_GetDesktopDisplayMode(index, &m) == 0) return m.h;
    }
    return window_height();
}

int overlay_width() { return ws().overlay_w > 0 ? ws().overlay_w : window_width(); }
int overlay_height() { return ws().overlay_h > 0 ? ws().overlay_h : window_height(); }

void overlay_set_size(int w, int h) {
    // One bad dimension clears both, so (800, 0) cannot pin the width while the height follows the
    // window.
    if (w < 1 || h < 1) w = h = 0;
    ws().overlay_w = w;
    ws().overlay_h = h;
}

// Sprite codes are checked against the sprites that exist at this moment, system codes against the
// table above. For example, -5 has no case in system_cursor and becomes 0, while -1 is kept and
// hides the pointer.
void cursor_set(int code) {
    // A code that names neither a system cursor nor a sprite gets the default cursor, never
    // an invisible one.
    if (code <= 0 ? !known_system_code(code) : !sprite_exists(code)) code = cursor::system_default;
    ws().cursor = code;
    apply_cursor();
}

int cursor_get() { return ws().cursor; }
int cursor_sprite() { return ws().cursor > 0 ? ws().cursor : 0; }

Os os_type() { return ws().os_overridden ? ws().os_override : native_os(); }

void set_os_type(Os os) {
    ws().os_overridden = true;
    ws().os_override = os;
}

void reset_os_type() { ws().os_overridden = false; }

namespace internal {

// Applies what was set before the window existed. The requested size goes in before the size is
// read back, as reading first would overwrite it with the window's own size.
void window_opened(SDL_Window* w, bool headless) {
    WindowState& s = ws();
    s.win = w;
    s.headless = headless;
    if (s.size_set) SDL_SetWindowSize(w, s.w, s.h);
    SDL_GetWindowSize(w, &s.w, &s.h);
    if (s.position_set) SDL_SetWindowPosition(w, s.x, s.y);
    if (s.fullscreen && !headless) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    apply_cursor();
}

// Call this while the SDL window still exists, since its last size is read here for later
// window_width and window_height calls. Nulling each freed cursor lets the next window create
// fresh ones.
void window_closing() {
    WindowState& s = ws();
    if (s.win) SDL_GetWindowSize(s.win, &s.w, &s.h);
    for (SDL_Cursor*& c : s.cursors)
        if (c) {
            SDL_FreeCursor(c);
            c = nullptr;
        }
    s.win = nullptr;
}

// Changes stored values only and makes no SDL call. The window pointer, the headless flag and the
// cursor cache stay, because window_opened and window_closing manage them.
void window_reset() {
    WindowState& s = ws();
    s.overlay_w = s.overlay_h = 0;
    s.cursor = cursor::system_default;
    s.os_overridden = false;
    s.fullscreen = false;
    s.position_set = false;
    s.size_set = false;
    s.x = s.y = 0;
    s.w = 1280;
    s.h = 720;
}

}  // namespace internal
}  // namespace plat
