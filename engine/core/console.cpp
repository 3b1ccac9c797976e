// The debug console: state, opening and closing, registration, key handling, the line runner
// and the bar.
#include "engine/core/console.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/config.h"
#include "engine/core/console_commands.h"
#include "engine/core/debug_overlay.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/utf8.h"

namespace {

// Runs a one-line command bar from key press to drawn reply. sys_cmd_init resets the shared state
// in global and plugs console_step and console_bar into the engine, which then drive input and
// drawing. A step may toggle the bar, then sys_cmd_perform passes a press or repeat to handle_key,
// and Enter leads on to sys_cmd_execute, which parses the line and calls the handler mapped to its
// word. Code that changes the visible text sets cmd_refresh, and sys_cmd_draw repaints its cached
// surface only then.
constexpr double repeat_delay = 0.33;  // held time at which a held key acts again
constexpr double repeat_reset = 0.3;   // and the time it is set back to after acting

// The frame whose step has run the console; its state is global, so it runs once per frame
// however many engine objects the room holds.
long long console_frame = -1;

// Builds the result anew rather than replacing in place, which GCC 12 wrongly warns about.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    // The search goes on behind each match in the source, so inserted text is not searched again.
    // The text to find must not be empty, or the search would never advance.
    std::string out;
    size_t start = 0;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
        out.append(s, start, at - start).append(to);
        start = at + from.size();
    }
    out.append(s, start);
    s = std::move(out);
}

int line_length() { return plat::utf8_length(global.cmd_input); }

void clamp_cursor() {
    // The cursor is a 1-based character position, and one past the last character is valid: for
    // "abc" it runs from 1 to 4, and for an empty line it is 1.
    global.cmd_input_index = std::clamp(global.cmd_input_index, 1, line_length() + 1);
}

// Removes the character at a 0-based character index.
void erase_char(int index) {
    // Character indexes are turned into byte offsets, so a character of several UTF-8 bytes is
    // removed whole.
    const size_t from = plat::utf8_offset(global.cmd_input, index);
    const size_t to = plat::utf8_offset(global.cmd_input, index + 1);
    global.cmd_input.erase(from, to - from);
}

void reset_line() {
    global.cmd_input.clear();
    global.cmd_input_result.clear();
    // Drops the character of the key that opened the console; otherwise sys_cmd_perform, which
    // runs in the same step, would type it into the new line.
    plat::set_last_char("");
    global.cmd_input_index = 1;
    global.cmd_current = 0;
    global.cmd_previous = 0;
}

// While the console is open it holds the keyboard: no key, repeat or release reaches the
// story's bindings (nor anything else outside the console) through the next frame, and each
// step renews the hold. A console left without an engine object to run it lets go.
void hold_keyboard(bool open) {
    plat::keyboard_hold_through(open ? plat::frame_number() + 1 : -1);
}

// The console keys at the step start, while debug mode is on.
void console_step() {
    const long long frame = plat::frame_number();
    if (frame == console_frame) return;
    console_frame = frame;
    const plat::KeyboardOwner owner;
    // The toggle comes before sys_cmd_perform, so a press that closes the console leaves that call
    // nothing to do.
    if (plat::key_pressed(cmd_key)) sys_toggle_cmd();
    sys_cmd_perform();
    // Reads the visibility after the keys were handled, since Escape or a command may have closed
    // the console in this step.
    hold_keyboard(global.cmd_visible == 1);
}

// The bar at the draw bracket's end, in the engine object's console font.
void console_bar(double x, double y, double width, double height) {
    const EngineObject* e = sys_engine();
    // Without an engine object the font is -1, which sys_cmd_draw accepts.
    sys_cmd_draw(x, y, width, height, e ? e->fnt_console : -1, colour_black, plat::c_green);
}

void handle_key() {
    const int k = plat::last_key();
    const plat::Handle history = global.ds_cmd_history;
    // The history list is made by the first executed line, so until then its size counts as 0 and
    // Up and Down do nothing.
    const int history_size = plat::list_exists(history) ? plat::list_size(history) : 0;
    switch (k) {
    case plat::key::escape: sys_toggle_cmd(); break;
    case plat::key::up:
        // cmd_current is 0 for the line being typed and 1 for the newest history entry, so Up
        // moves towards older lines and stops at the oldest. The text itself is fetched later, in
        // sys_cmd_perform.
        if (plat::list_exists(history) && global.cmd_current < history_size)
            global.cmd_current += 1;
        break;
    case plat::key::down:
        if (plat::list_exists(history) && global.cmd_current > 0) {
            global.cmd_current -= 1;
            // Stepping below the newest entry returns to an empty line; what was typed before
            // browsing is not kept.
            if (global.cmd_current == 0) global.cmd_input.clear();
        }
        break;
    // May leave the range for a moment; sys_cmd_perform clamps the cursor after this function
    // returns.
    case plat::key::left: global.cmd_input_index -= 1; break;
    case plat::key::right: global.cmd_input_index += 1; break;
    case plat::key::home: global.cmd_input_index = 1; break;
    case plat::key::end: global.cmd_input_index = line_length() + 1; break;
    case plat::key::backspace:
        if (!global.cmd_input.empty() && global.cmd_input_index > 1) {
            // The cursor stands before the character at its own position. With "abcd" and the
            // cursor at 4, Backspace removes index 2, the "c", while Delete removes index 3, the
            // "d".
            erase_char(global.cmd_input_index - 2);
            global.cmd_input_index -= 1;
        }
        break;
    case plat::key::del:
        if (!global.cmd_input.empty() && global.cmd_input_index <= line_length())
            erase_char(global.cmd_input_index - 1);
        break;
    case plat::key::enter: sys_cmd_execute(); break;
    default: {
        const std::string c = plat::last_char();
        // Keys that give no character end here, and "#" cannot be typed.
        if (c.empty() || c == "#") break;
        // Typing leaves the history, so the next Up starts at the newest entry again.
        global.cmd_current = 0;
        clamp_cursor();
        global.cmd_input.insert(plat::utf8_offset(global.cmd_input, global.cmd_input_index - 1), c);
        global.cmd_input_index += 1;
        global.cmd_input_result.clear();
        // The character is used up, so a later call that finds no new one inserts nothing.
        plat::set_last_char("");
        break;
    }
    }
}

}  // namespace

void boot_console() { sys_cmd_init(); }

void sys_console_register_boot() { plat::add_startup_hook(boot_console); }

void sys_cmd_init() {
    Config& g = global;
    // A restart of the game runs the start-up hooks again: what an earlier run made goes.
    if (plat::map_exists(g.ds_cmd)) plat::map_destroy(g.ds_cmd);
    // Has to come before the handles are set to -1 below, or the old list could no longer be
    // reached.
    if (plat::list_exists(g.ds_cmd_history)) plat::list_destroy(g.ds_cmd_history);
    if (plat::surface_exists(g.cmd_surf)) plat::surface_free(g.cmd_surf);
    g.cmd_visible = 0;
    g.cmd_input = "";
    g.cmd_input_default = "Input a command or type 'help' to learn more";
    g.cmd_input_result = "";
    g.cmd_input_index = 1;
    g.cmd_input_time = 0;
    g.cmd_current = 0;
    g.cmd_previous = 0;
    g.cmd_refresh = 1;
    g.cmd_surf = -1;
    g.cmd_x = 0;
    g.cmd_y = 0;
    g.cmd_alpha = 0;
    // Both containers are made on first use: the map by sys_cmd_add, the history by
    // sys_cmd_execute.
    g.ds_cmd = -1;
    g.ds_cmd_history = -1;
    // Forgets the last frame handled, so that a frame number from an earlier run cannot make
    // console_step skip a step.
    console_frame = -1;
    hold_keyboard(false);
    sys_console_step = console_step;
    sys_debug_console_bar = console_bar;
}

void show_debug_tavelo() {
    if (global.cmd_visible == 1) return;
    // Any value other than 0 counts as on and switches to 0.
    global.debug_visible = global.debug_visible == 0 ? 1 : 0;
}

void show_debug_tavelo(double value) {
    if (global.cmd_visible == 1) return;
    global.debug_visible = static_cast<int>(value);
}

void sys_toggle_cmd(int sound) {
    // This refuses closing as well as opening.
    if (global.log_visible == 1) return;
    const bool opening = global.cmd_visible == 0;
    global.cmd_visible = opening ? 1 : 0;
    reset_line();
    global.cmd_refresh = 1;
    // The default of -1 plays nothing.
    if (sound >= 0 && plat::sound_exists(sound) && !plat::audio_is_playing(sound))
        plat::audio_play(sound, 1, false);
    // Takes or releases the keyboard at once, for callers other than console_step, which sets the
    // hold itself at its end.
    hold_keyboard(opening);
    if (opening) sys_cmd_register_builtins();
}

void sys_cmd_add(std::string_view word, const plat::Value& handler) {
    if (!plat::map_exists(global.ds_cmd)) global.ds_cmd = plat::map_create();
    plat::map_set(global.ds_cmd, word, handler);
}

void sys_cmd_add(std::string_view word, plat::ScriptFn handler) {
    sys_cmd_add(word, plat::Value(plat::script_ref(handler)));
}

void sys_cmd_perform() {
    if (global.cmd_visible != 1) return;
    const plat::KeyboardOwner owner;
    // Key repeat. A new press starts the held time afresh: once the console has cleared the
    // input, the release of the key before it is never seen.
    if (plat::key_pressed(plat::key::any)) global.cmd_input_time = 0;
    if (plat::key_held(plat::key::any)) {
        // At 60 frames per second a step adds about 0.0167. A held key reaches 0.33 after about 20
        // steps and acts, falls back to 0.3 in the next step, and acts again two steps later, so
        // it repeats every third step.
        if (global.cmd_input_time >= repeat_delay)
            global.cmd_input_time = repeat_reset;
        else
            global.cmd_input_time += plat::frame_time_us() / 1000000.0;
    }
    if (plat::key_released(plat::key::any)) global.cmd_input_time = 0;
    // A held time only repeats while a key is still held, so that a key let go after the
    // input was cleared does not go on acting by itself.
    const bool handled = plat::key_pressed(plat::key::any) ||
                         (global.cmd_input_time >= repeat_delay && plat::key_held(plat::key::any));
    if (!handled) return;

    // Must come before handle_key: a reply stays up until the next handled key, and clearing it
    // afterwards would wipe the reply Enter has just produced.
    global.cmd_input_result.clear();
    global.cmd_refresh = 1;
    handle_key();

    const plat::Handle history = global.ds_cmd_history;
    // Loads an entry only when the selection has moved, so Backspace or Delete can edit a recalled
    // line without it being fetched again. Pressing Up twice selects 2, which is list index 1, the
    // second newest line.
    if (global.cmd_current > 0 && global.cmd_current != global.cmd_previous &&
        plat::list_exists(history)) {
        global.cmd_input = plat::list_get(history, global.cmd_current - 1).to_text();
        global.cmd_input_index = line_length() + 1;
    }
    global.cmd_previous = global.cmd_current;
    clamp_cursor();
    plat::input_clear();
}

ConsoleLine sys_cmd_parse(std::string_view line) {
    static constexpr std::string_view marker = "\\c";
    std::string work(line);
    // An escaped comma is hidden behind the marker before the line is split. For say(Hello^, you,
    // 'x') the text becomes say(Hello\c you,'x'), which splits into "Hello\c you" and "x", and the
    // first piece then turns back into "Hello, you".
    replace_all(work, "^,", marker);
    replace_all(work, ", ", ",");
    ConsoleLine out;
    const size_t open = work.find('(');
    const size_t close = work.find(')');
    // Without both brackets the whole line is the command word and there are no arguments.
    if (open == std::string::npos || close == std::string::npos) {
        out.word = work;
        return out;
    }
    out.word = std::string(line.substr(0, line.find('(')));
    // The arguments end at the first closing bracket; one that stands before the opening bracket
    // gives none.
    std::string inner = close > open ? work.substr(open + 1, close - open - 1) : std::string();
    // Quotes are simply dropped. They do not protect a comma, which needs the "^" before it.
    std::erase(inner, '\'');
    std::erase(inner, '"');
    // Tells word() with no arguments from an empty piece between commas: f(a,) passes "a" and an
    // empty text.
    if (inner.empty()) return out;
    size_t from = 0;
    while (true) {
        const size_t comma = inner.find(',', from);
        std::string piece = inner.substr(from, comma == std::string::npos ? std::string::npos
                                                                          : comma - from);
        replace_all(piece, marker, ",");
        out.args.push_back(std::move(piece));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return out;
}

std::string sys_cmd_execute() {
    // Works on a copy, since a handler may change the shared input line, and the history needs the
    // text as it was typed.
    const std::string typed = global.cmd_input;
    const ConsoleLine parsed = sys_cmd_parse(typed);
    std::string reply;
    if (!plat::map_exists(global.ds_cmd) || !plat::map_has(global.ds_cmd, parsed.word)) {
        reply = "Error: Unrecognized command";
    } else {
        const plat::Value handler = plat::map_get(global.ds_cmd, parsed.word);
        if (!plat::script_exists(handler)) {
            reply = "Internal command error: Unrecognized function or script";
        } else {
            std::vector<plat::Value> args;
            const size_t n = parsed.args.size();
            // Above the limit the list stays empty and the handler is called without arguments.
            if (n >= 1 && n <= static_cast<size_t>(plat::max_script_args))
                for (const std::string& a : parsed.args) args.emplace_back(a);
            const plat::Value result = plat::script_call(handler, args);
            reply = result.is_text() ? result.text() : "Command executed successfully";
        }
    }
    global.cmd_input_result = reply;
    global.cmd_refresh = 1;

    if (!plat::list_exists(global.ds_cmd_history)) global.ds_cmd_history = plat::list_create();
    if (!typed.empty()) {
        // The newest line goes to the front, whether or not its command was recognized. Each call
        // adds at most one line, so removing one from the end is enough to keep the limit.
        plat::list_insert(global.ds_cmd_history, 0, typed);
        if (plat::list_size(global.ds_cmd_history) > cmd_history_max)
            plat::list_delete(global.ds_cmd_history, plat::list_size(global.ds_cmd_history) - 1);
    }
    global.cmd_current = 0;
    global.cmd_input.clear();
    global.cmd_input_index = 1;
    return reply;
}

void sys_cmd_draw(double x, double y, double width, double height, int font, int background,
                  int colour) {
    const EngineObject* e = sys_engine();
    const double factor = e ? e->room_factor : 1;
    const double before = global.cmd_alpha;
    // The fade runs on after closing, so the bar is still drawn until its alpha reaches 0. Each
    // draw moves it by 0.1 times the room factor, held within 0 to 1.
    if (global.cmd_visible == 0 && global.cmd_alpha > 0)
        global.cmd_alpha = std::max(0.0, global.cmd_alpha - 0.1 * factor);
    else if (global.cmd_visible == 1 && global.cmd_alpha < 1)
        global.cmd_alpha = std::min(1.0, global.cmd_alpha + 0.1 * factor);
    // The bar slides up as it fades in: with a height of 40 it sits 30 lower at alpha 0.25 and at
    // its place at alpha 1.
    if (global.cmd_alpha != before) global.cmd_y = height * (1 - global.cmd_alpha);
    if (global.cmd_alpha <= 0) return;

    // Surfaces have whole pixels: the bar's size is rounded up, and is at least 1.
    const int w = std::max(1, static_cast<int>(std::ceil(width)));
    const int h = std::max(1, static_cast<int>(std::ceil(height)));
    if (!plat::surface_exists(global.cmd_surf)) {
        // A new or resized surface does not hold a valid image, so it is painted again below.
        global.cmd_surf = plat::surface_create(w, h);
        global.cmd_refresh = 1;
    } else if (plat::surface_get_width(global.cmd_surf) != w ||
               plat::surface_get_height(global.cmd_surf) != h) {
        plat::surface_resize(global.cmd_surf, w, h);
        global.cmd_refresh = 1;
    }
    if (!plat::surface_exists(global.cmd_surf)) return;

    // If the target cannot be set, cmd_refresh stays 1 and the next draw tries again.
    if (global.cmd_refresh == 1 && plat::surface_set_target(global.cmd_surf)) {
        const std::string& shown = !global.cmd_input_result.empty() ? global.cmd_input_result
                                   : global.cmd_input.empty()       ? global.cmd_input_default
                                                                    : global.cmd_input;
        // Indents and margins scale with the font size; without a font they shrink to 0.
        const double s = plat::font_exists(font) ? plat::font_get_size(font) : 0;
        const double alpha = plat::draw_get_alpha();
        const int halign = plat::draw_get_halign(), valign = plat::draw_get_valign();
        plat::draw_set_alpha(1);
        plat::draw_set_halign(plat::fa_left);
        plat::draw_set_valign(plat::fa_top);
        if (plat::font_exists(font)) plat::draw_set_font(font);
        plat::draw_clear(background);
        plat::draw_set_colour(colour);
        plat::draw_line(0, 0, width, 0);
        // Width of the prompt and the text before the cursor, which places the underscore drawn
        // below.
        global.cmd_x = plat::string_width(
            "> " + plat::utf8_substr(shown, 0, std::max(0, global.cmd_input_index - 1)));
        // Shifts a long line left to keep the cursor in view. With width 400, size 12 and cmd_x
        // 500 the shift is -160, which puts the cursor at 18 - 160 + 500 = 358. A short line gives
        // 0.
        const double scroll = std::min(0.0, width - global.cmd_x - 5 * s);
        plat::draw_text(1.5 * s + scroll, 0.25 * height, "> " + shown);
        plat::draw_text(1.5 * s + scroll + global.cmd_x, 0.25 * height + 1, "_");
        plat::surface_reset_target();
        // Alpha and alignment return to their saved values, but font and colour are set to
        // fnt_default and white whatever they were before.
        const int default_font = plat::font_find("fnt_default");
        if (plat::font_exists(default_font)) plat::draw_set_font(default_font);
        plat::draw_set_colour(colour_white);
        plat::draw_set_alpha(alpha);
        plat::draw_set_halign(halign);
        plat::draw_set_valign(valign);
        global.cmd_refresh = 0;
    }
    plat::draw_surface_ext(global.cmd_surf, x, y + global.cmd_y, 1, 1, 0, colour_white,
                           global.cmd_alpha);
}
