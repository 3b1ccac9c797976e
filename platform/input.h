#pragma once
// Keyboard, pointer, touch and gamepad input.
//
// Input is gathered once per frame, before the input events and the step: a key or button is
// "pressed" only in the frame it went down, "released" only in the frame it came up, and "held"
// from its press until its release. The last key and the last typed character stay until they
// are set or cleared.
//
// Tests and headless runs can drive input from a script of timed events: a file given with
// --input, or lines added with input_script_add. An event scripted for frame N is applied when
// frame N gathers its input (frames count from 0, the first frame of the run; an event for a
// frame already past is applied when the next frame gathers its input). One event per
// line, "#" starts a comment, blank lines are skipped; in a file every line starts with its
// frame number, for input_script_add the frame is the first argument:
//
//     <frame> key_down KEY          KEY: a letter or digit, SPACE, ENTER, ESCAPE, TAB, BACKSPACE,
//     <frame> key_up KEY                 SHIFT, CONTROL, ALT, LEFT, RIGHT, UP, DOWN, HOME, END,
//     <frame> key_press KEY              PAGEUP, PAGEDOWN, DELETE, INSERT, GRAVE, F1..F12, or a
//                                        number (a key code)
//     <frame> key_repeat KEY        key_press = key_down now and key_up on the next frame;
//                                   key_repeat = the system's repeat of a key that is down:
//                                   held again (after input_clear) without a new press
//     <frame> text STRING           typed text: the rest of the line, UTF-8 ("#" cannot be
//                                   typed here); last_char() becomes its last character
//     <frame> pointer_move X Y      window coordinates of the pointer (device 0)
//     <frame> pointer_down BUTTON   BUTTON: left, right or middle
//     <frame> pointer_up BUTTON
//     <frame> click X Y             pointer_move X Y and pointer_down left now, pointer_up left
//                                   on the next frame
//     <frame> wheel up|down
//     <frame> touch_down DEV X Y    DEV 0..4; a touch holds pointer_left of that device
//     <frame> touch_move DEV X Y
//     <frame> touch_up DEV
//     <frame> quit                  as if the window were closed
//
// A line that cannot be read is reported on stderr with its line number and skipped (the file
// loader answers false when any line was bad).
#include <string>
#include <string_view>

namespace plat {

namespace key {
constexpr int none = 0;
constexpr int any = 1;
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int shift = 16;
constexpr int control = 17;
constexpr int alt = 18;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int pageup = 33;
constexpr int pagedown = 34;
constexpr int end = 35;
constexpr int home = 36;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int del = 46;
constexpr int grave = 192;  // the key left of 1 on a US layout (other punctuation: 186-222)
// Letters and digits are their upper-case ASCII codes: 'A' .. 'Z', '0' .. '9'.
constexpr int f1 = 112, f2 = 113, f3 = 114, f4 = 115, f5 = 116, f6 = 117;
constexpr int f7 = 118, f8 = 119, f9 = 120, f10 = 121, f11 = 122, f12 = 123;
}  // namespace key

// ---- Keyboard ----
// k = key::any asks about every key; key::none answers true when no key is held / pressed /
// released (so the same call can test for silence).
bool key_held(int k);
bool key_pressed(int k);
bool key_released(int k);
int last_key();
void set_last_key(int k);
const std::string& last_char();  // UTF-8 text of the last typed character
void set_last_char(std::string s);
// Forgets this frame's presses and releases and every held key and button, so nothing more
// of the current frame's input is seen. A cleared key reads as up until it is pressed again or
// the system's key repeat reports it down again.
void input_clear();
// Holding the keyboard for one owner (the debug console while it is open): through the given
// frame, key queries made outside a KeyboardOwner scope answer as if no key were touched
// (key::none is true, the last key is key::none and the last character ""), repeats and
// releases included. The owner renews the hold every frame it runs; a hold not renewed lapses
// after its frame, so an owner that stops running never keeps the keyboard. -1 releases it.
void keyboard_hold_through(long long frame);
bool keyboard_held_for_owner();
// Key queries made while one of these lives see the keyboard as it is.
class KeyboardOwner {
public:
    KeyboardOwner();
    ~KeyboardOwner();
    KeyboardOwner(const KeyboardOwner&) = delete;
    KeyboardOwner& operator=(const KeyboardOwner&) = delete;
};
// Key code for a name used in input scripts ("SPACE", "A", "F5", "27"); -1 when unknown.
int key_from_name(std::string_view name);

// ---- Pointer (mouse, or touch device 0..4) ----
constexpr int pointer_left = 1;
constexpr int pointer_right = 2;
constexpr int pointer_middle = 3;
constexpr int pointer_devices = 5;
// Room coordinates of device 0 through view 0 of the current room.
double pointer_x();
double pointer_y();
// Overlay (screen) coordinates: the window position scaled to the overlay size.
double pointer_overlay_x(int dev = 0);
double pointer_overlay_y(int dev = 0);
bool pointer_held(int button, int dev = 0);
bool pointer_pressed(int button, int dev = 0);
bool pointer_released(int button, int dev = 0);
bool wheel_up();    // this frame
bool wheel_down();  // this frame

// ---- Gamepad (slot 0 is the one that is driven; others are kept for tests) ----
// Motor strengths 0..1 (clamped); both 0 stops. Kept in memory even without a pad.
void gamepad_set_vibration(int slot, double left, double right);
double gamepad_vibration_left(int slot);
double gamepad_vibration_right(int slot);
void gamepad_set_light(int slot, int bgr);  // blue-green-red colour of the light bar
int gamepad_light(int slot);                // -1 when never set
bool gamepad_connected(int slot);
// What the connected pad in the slot says it has: motors, a light bar. Vibration and light-bar
// colours are sent only to a pad that has them; false without a pad.
bool gamepad_has_vibration(int slot);
bool gamepad_has_light(int slot);
// Rumble and light-bar requests sent to pad 0 so far.
long long gamepad_requests_sent();
// A virtual pad in slot 0, with or without motors and a light bar, in place of a real one (test
// rigs, machines without a pad); false when the platform cannot make one. Detach removes it.
bool gamepad_attach_virtual(bool vibration, bool light);
void gamepad_detach_virtual();

// ---- Scripted input ----
// Adds one event (a line without its frame number) for the given frame. False, with a message
// on stderr, when the line cannot be read.
bool input_script_add(long long frame, std::string_view line);
// Reads a script file of "<frame> event" lines; false when it is missing, a folder or cannot
// be opened, or a line was bad (good lines are kept). Each problem is told on stderr.
bool input_script_load(const std::string& path);
// Reads a script file only to check it, with the same messages: true when it can be read and
// every line is good. Nothing is added to the script.
bool input_script_check(const std::string& path);
void input_script_clear();

}  // namespace plat
