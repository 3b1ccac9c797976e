#pragma once
// The debug console: a one-line command bar at the bottom of the view, available in debug
// mode. The console key (grave, left of 1) opens and closes it; the author types commands of
// the form word(arguments) and the registered handler of the word answers with the reply shown
// in the bar. It keeps a history of 32 lines, repeats held keys, edits the line at a cursor and
// fades and slides the bar in and out. Its state is the cmd_* globals of `global`
// (engine/core/config.h); the built-in commands are in engine/core/console_commands.h.
//
// A handler is a script (platform/script.h) that takes 0 to 32 arguments, all texts, and
// answers a text (the reply) or anything else (the console then replies "Command executed
// successfully").
#include <string>
#include <string_view>
#include <vector>

#include "platform/script.h"
#include "platform/value.h"

// The console's start-up hook: sys_cmd_init. sys_console_register_boot() adds it to the
// platform's start-up hooks (the game calls it once, beside sys_config_register_boot()).
void boot_console();
void sys_console_register_boot();
// Sets the console globals to their start values and plugs the console into the step start
// and the draw bracket's end.
void sys_cmd_init();

// Debug mode: set to the value, or switched over without one. Does nothing while the console
// is open, so the console key always stays available to close it.
void show_debug_tavelo();
void show_debug_tavelo(double value);

// Opens the console when closed and closes it when open, playing the sound (when it exists and
// is not playing already). Refused while the backlog is shown. Opening registers the built-in
// commands again, so their words always name the built-in handlers.
void sys_toggle_cmd(int sound = -1);

// Maps a command word (case sensitive) to a handler script, replacing an earlier one.
void sys_cmd_add(std::string_view word, const plat::Value& handler);
void sys_cmd_add(std::string_view word, plat::ScriptFn handler);

// The console's input handling for one step (key repeat, editing, history, running a line);
// nothing while the console is closed.
void sys_cmd_perform();
// Runs the line being typed as Enter does: dispatch, reply, history; the line is emptied.
// Answers the reply.
std::string sys_cmd_execute();
// Splits a typed line into its command word and arguments.
struct ConsoleLine {
    std::string word;
    std::vector<std::string> args;
};
ConsoleLine sys_cmd_parse(std::string_view line);

// Draws the bar (fade and slide, the cached image) with its left, top, width and height, in
// the font and the background and text colours.
void sys_cmd_draw(double x, double y, double width, double height, int font, int background,
                  int colour);

// The console key code and the history length.
constexpr int cmd_key = 192;
constexpr int cmd_history_max = 32;
