#pragma once
// The window, the display (the screen it is on), the overlay size, the pointer cursor and the
// operating-system type.
//
// Before the window opens the calls keep their values in memory, and the window opens with
// the size, position and fullscreen state set so far (a size set here wins over --size).
namespace plat {

int window_width();
int window_height();
void window_set_size(int w, int h);  // sizes below 1 are ignored
int window_x();
int window_y();
void window_set_position(int x, int y);
bool window_fullscreen();
void window_set_fullscreen(bool on);
bool window_has_focus();

// Size of the screen the window is on (headless: the window's own size).
int display_width();
int display_height();

// Overlay draws use coordinates in a space of this size, stretched over the window. Until set
// it follows the window size.
int overlay_width();
int overlay_height();
void overlay_set_size(int w, int h);  // w or h below 1 returns to following the window

// Cursor codes: 0 and below are system cursors, above 0 a sprite number.
namespace cursor {
constexpr int system_default = 0;
constexpr int none = -1;
constexpr int arrow = -2;
constexpr int cross = -3;
constexpr int beam = -4;
constexpr int size_nesw = -6;
constexpr int size_ns = -7;
constexpr int size_nwse = -8;
constexpr int size_we = -9;
constexpr int up_arrow = -10;
constexpr int hourglass = -11;
constexpr int drag = -12;
constexpr int app_start = -19;
constexpr int help = -20;
constexpr int hand = -21;
constexpr int size_all = -22;
}  // namespace cursor
// Sets the cursor. A sprite cursor hides the system one and is drawn at the pointer over the
// overlay at the end of every frame (frame 0, at the sprite's origin). A code that names no
// system cursor and no existing sprite gives the default cursor.
void cursor_set(int code);
int cursor_get();
int cursor_sprite();  // the sprite to draw as the cursor, or 0 for a system cursor

// The platform's live performance overlay: frame rate, frame time and instance count in the
// overlay's top-left corner, drawn after every overlay draw (off at start).
void debug_overlay_set(bool on);
bool debug_overlay_visible();

// The numbers are the ones the game compares against (Android 4, iOS 3).
enum class Os { windows = 0, macos = 1, linux = 2, ios = 3, android = 4 };
Os os_type();             // the system we run on, unless overridden
void set_os_type(Os os);  // for tests: pretend to run on another system
void reset_os_type();     // back to the real one

}  // namespace plat
