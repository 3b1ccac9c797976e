#pragma once
// The built-in console commands: 24 words and the 23 handlers behind them ("room_goto" and
// "tavelo_room_goto" share one). Each handler takes the typed arguments as texts, tests their
// number first and then their values, runs its operation only when every test passes, and
// answers the reply the bar shows; replies to failures begin "Error: ".
//
// File names typed here must be bare names: they resolve in the save directory and can never
// reach a file elsewhere.
#include <string>

#include "platform/script.h"
#include "platform/value.h"

// Registers the 24 words with their handlers (the console does so every time it opens).
void sys_cmd_register_builtins();

// The text of the "localhelp" message box.
std::string sys_cmd_help_text();

plat::Value cmd_firework(plat::ScriptArgs args);
plat::Value cmd_exit(plat::ScriptArgs args);
plat::Value cmd_game_end(plat::ScriptArgs args);
plat::Value cmd_game_restart(plat::ScriptArgs args);
plat::Value cmd_help(plat::ScriptArgs args);
plat::Value cmd_localhelp(plat::ScriptArgs args);
plat::Value cmd_tavelo_room_goto(plat::ScriptArgs args);
plat::Value cmd_show_debug_helpers(plat::ScriptArgs args);
plat::Value cmd_show_debug_overlay(plat::ScriptArgs args);
plat::Value cmd_show_debug_stats(plat::ScriptArgs args);
plat::Value cmd_tavelo_file_save(plat::ScriptArgs args);
plat::Value cmd_tavelo_file_load(plat::ScriptArgs args);
plat::Value cmd_tavelo_file_delete(plat::ScriptArgs args);
plat::Value cmd_tavelo_goto(plat::ScriptArgs args);
plat::Value cmd_tavelo_goto_unread(plat::ScriptArgs args);
plat::Value cmd_tavelo_log_clear(plat::ScriptArgs args);
plat::Value cmd_tavelo_get_lang(plat::ScriptArgs args);
plat::Value cmd_tavelo_set_lang(plat::ScriptArgs args);
plat::Value cmd_tavelo_set_renderlevel(plat::ScriptArgs args);
plat::Value cmd_tavelo_set_scale(plat::ScriptArgs args);
plat::Value cmd_tavelo_set_speed(plat::ScriptArgs args);
plat::Value cmd_tavelo_version(plat::ScriptArgs args);
plat::Value cmd_window_set_fullscreen(plat::ScriptArgs args);

// Where "help" looks for the help page, after the working directory.
inline std::string cmd_help_file = "Norhelm/Tavelo/help.html";
