#pragma once
// Process-wide configuration and the other program-owned globals. They are given their
// defaults once at program start (sys_config, run by the start-up hook boot_config) and live
// on across engine objects and rooms: the engine object's init and clear never touch them.
// Code reads them as `global.text_speed`, `global.tavelo_pause`, ...
#include <map>
#include <string>

#include "engine/core/constants.h"
#include "platform/containers.h"
#include "platform/value.h"

struct Config {
    // ---- Set by sys_config, in this order ----
    std::string tavelo_version = "Tavelo version 1.0.5, build 08042018";
    int cursor_default = cursor_arrow;  // a sprite, or a system cursor code
    int cursor_pointer = cursor_hand;
    int debug_helpers = 1;
    int debug_stats = 0;
    int debug_visible = 0;
    double display_width = 0, display_height = 0;
    double display_width_init = 0, display_height_init = 0;
    double display_width_previous = 0, display_height_previous = 0;
    int display_fullscreen = 0;
    int display_scale_view = value_none;
    plat::Handle ds_log = -1;
    plat::Handle ds_log_button = -1;
    plat::Handle ds_log_queue = -1;
    double log_alpha = 0;
    int log_max = 0;
    int log_visible = 0;
    plat::Handle ds_read = -1;
    int read_skip = 0;
    int event_skip_reset = -1;
    plat::Handle ds_style = -1;
    int text_auto = 0;
    double text_auto_pause = 0;
    double text_auto_current = 0;
    double text_alpha = 1;
    double text_lineheight = 1.5;
    double text_speed = 25;
    int text_visible = 1;
    int tavelo_halign_text = 0;
    int tavelo_halign_label = 0;
    plat::Value tavelo_lang_text = -1;   // a language tag text, or -1 for none chosen
    plat::Value tavelo_lang_audio = -1;
    double tavelo_vol_music = 1;
    double tavelo_vol_sound = 1;
    double tavelo_vol_voice = 1;
    double tavelo_vol_vox = 1;
    int tavelo_pause = 0;
    int tavelo_renderlevel = renderlevel_full;
    // The random source of text beeps (their pitch and the pick from a beep set), apart from
    // the process-wide one so that other draws never change which beeps a line plays.
    plat::Random vox_random{1};

    // ---- Console globals, set by sys_cmd_init (start-up hook boot_console) ----
    int cmd_visible = 0;
    std::string cmd_input;
    std::string cmd_input_default = "Input a command or type 'help' to learn more";
    std::string cmd_input_result;
    int cmd_input_index = 1;
    double cmd_input_time = 0;
    int cmd_current = 0;
    int cmd_previous = 0;
    int cmd_refresh = 1;
    plat::Handle cmd_surf = -1;
    double cmd_x = 0;
    double cmd_y = 0;
    double cmd_alpha = 0;
    plat::Handle ds_cmd = -1;
    plat::Handle ds_cmd_history = -1;

    // ---- Named pending queues: "sys_queue_" + name; only "log" is used ----
    // A queue name maps to its record table; a name that is absent (or maps to -1) is empty.
    std::map<std::string, plat::Handle, std::less<>> sys_queue;

    // ---- Asset names the engine looks up (settings, not story state) ----
    std::string console_font_small = "fnt_console";
    std::string console_font_large = "fnt_console_large";
    int log_default_font = 7;  // font of backlog lines added without a style
};

inline Config global;

// Sets every configuration global above (not the console's) to its default.
void sys_config();
// The start-up hook that calls sys_config; registered with the platform by
// sys_config_register_boot() (the game calls it once before plat::run).
void boot_config();
void sys_config_register_boot();
