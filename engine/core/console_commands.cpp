// The built-in console commands and their replies.
#include "engine/core/console_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/config.h"
#include "engine/core/console.h"
#include "engine/core/engine_object.h"
#include "engine/core/jumps.h"
#include "engine/core/log_queue.h"
#include "engine/core/save_load.h"
#include "engine/core/settings.h"
#include "engine/core/backlog_store.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/window.h"

namespace {

const plat::Value count_error("Error: Wrong number of arguments");
const plat::Value count_error_truth("Error: Wrong number of arguments (value must be true or false)");
const plat::Value truth_error("Error: Value must be true or false");
const plat::Value number_error("Error: Value must be a number");
const plat::Value type_error("Error: Unrecognized language type");

// Does no bounds test, so a caller must have checked the argument count before asking for index i.
// The result is a reference to text held by the argument, not a copy, so handlers use it only
// within their own call.
const std::string& arg(plat::ScriptArgs args, size_t i) { return args[i].text(); }

// Exactly "true" or "false".
std::optional<bool> truth(const std::string& text) {
    // The match is case sensitive and does no trimming: "True", "1" and " true" give nothing,
    // which callers can tell apart from a real false.
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// A plain number; nothing for a text that does not read wholly as one.
std::optional<double> plain_number(const std::string& text) {
    // The word case is dropped here, so a caller sees either a number or nothing. Test the
    // optional itself, not its value, since 0 is a valid number.
    const plat::Value v = sys_number_or_word(text);
    if (!v.is_number()) return std::nullopt;
    return v.num();
}

// The language a type selects, as the settings map it: 0 text, 1 audio, nothing for a type
// that selects neither.
std::optional<int> language_selected(double type) {
    // Values above 1 are entity types, shifted so that text (6) gives 0 and audio (10) gives 4,
    // clamped to 1. Types 2 to 5 fall below zero and clamp to 0, while 7 and up give 1. A value
    // between the two, such as 6.5, stays 0.5 and selects nothing, as does -1, which skips the
    // clamp.
    const double t = type > 1 ? std::clamp(type - 6, 0.0, 1.0) : type;
    if (t == 0) return 0;
    if (t == 1) return 1;
    return std::nullopt;
}

// A language type argument: a type word, or a number; nothing for anything else.
std::optional<double> language_type(const std::string& text) {
    // The words give 0 and 1, not the constants of the same names, which are 6 and 10;
    // language_selected maps either form to the same language. A number passes here whatever its
    // range, so a caller that needs a definite language must still ask language_selected.
    if (text == "tavelo_type_text") return 0;
    if (text == "tavelo_type_audio") return 1;
    return plain_number(text);
}

// A debug switch with an optional truth value (none toggles it).
plat::Value debug_switch(plat::ScriptArgs args, int& flag, const std::string& what) {
    if (args.size() > 1) return count_error;
    if (args.empty()) {
        // A flag holding anything but 1 counts as off, so a toggle from 0 gives 1 and a toggle
        // from 1 gives 0.
        flag = flag == 1 ? 0 : 1;
    } else {
        // The text is tested before the flag is written, so an error reply leaves the switch as it
        // was.
        const auto on = truth(arg(args, 0));
        if (!on) return truth_error;
        flag = *on ? 1 : 0;
    }
    // Built from the flag after the change, so the reply names the new state: show_debug_stats
    // without an argument, with the flag at 0, answers "Tavelo debug stats are visible".
    return plat::Value("Tavelo debug " + what + (flag == 1 ? " are visible" : " are hidden"));
}

// Whether an object can be jumped to: it exists and its instances are engine objects.
bool jumpable(int object) { return plat::object_exists(object) && sys_object_is_engine(object); }

// Recognises the log by a variable it carries rather than by its object type, and takes the first
// instance that has it. Null means no such instance exists, which the caller must test before
// running anything on it.
plat::Instance* log_object() {
    for (plat::Instance* inst : plat::instances())
        if (inst->has_variable("log_touch_active")) return inst;
    return nullptr;
}

}  // namespace

// This list is kept by hand apart from the registration below, so a new command needs an entry in
// both. "!!", "localhelp" and "room_goto" are registered but not listed here.
std::string sys_cmd_help_text() {
    static constexpr std::string_view commands[] = {
        "exit - Close the console",
        "help - Display this dialog",
        "game_end() - Exit the game",
        "game_restart() - Restart the game",
        "show_debug_helpers(true/false) - Enable or disable wireframe overlays (affects "
        "performance)",
        "show_debug_overlay(true/false) - Enable or disable live performance info",
        "show_debug_stats(true/false) - Enable or disable live engine info (affects performance)",
        "tavelo_file_save(filename) - Save Tavelo data to a file",
        "tavelo_file_load(filename) - Load previously saved Tavelo data",
        "tavelo_file_delete(filename) - Delete previously saved Tavelo data",
        "tavelo_goto(event, [object, perform]) - Jump to a specific engine event",
        "tavelo_goto_unread([perform]) - Jump to the nearest option or unread event",
        "tavelo_log_clear([destroy]) - Clear the backlog and optionally destroy the log object",
        "tavelo_room_goto(room) - Jump to a specific room",
        "tavelo_set_lang(lang, [type]) - Set the active language flag for text, audio, or both",
        "tavelo_get_lang(type) - Display the active language flag for text or audio",
        "tavelo_set_renderlevel(level) - Set renderlevel, where 0 is default",
        "tavelo_set_scale(view) - Set a viewport to scale to window dimensions",
        "tavelo_set_speed(speed) - Set the text typewriter effect speed",
        "tavelo_version() - Display the current Tavelo version and build date",
        "window_set_fullscreen(true/false) - Set window display mode",
    };
    static constexpr std::string_view controls[] = {
        "up arrow - Previous command (max 32 stored commands)",
        "down arrow - Next command (max 32 stored commands)",
        "enter - Execute command",
        "escape - Close console",
    };
    // Generic because the two arrays differ in length and so in type; taking them by reference
    // keeps the length that std::size reads.
    auto list = [](auto& entries) {
        std::string out;
        for (size_t i = 0; i < std::size(entries); ++i) {
            // The blank line goes between entries only, so the headings around a list alone decide
            // the space before and after it.
            if (i > 0) out += "\n\n";
            out += entries[i];
        }
        return out;
    };
    return "TAVELO CONSOLE COMMANDS\n(Commands are case sensitive)\n\n\n" + list(commands) +
           "\n\n\nADDITIONAL CONTROLS\n\n" + list(controls);
}

void sys_cmd_register_builtins() {
// The second argument is used twice, as the function and, through #fn, as its name in text, so the
// script reference carries both without their drifting apart. The macro is undefined again after
// the table.
#define TAVELO_CMD(word, fn) sys_cmd_add(word, plat::Value(plat::script_ref(fn, #fn)))
    TAVELO_CMD("!!", cmd_firework);
    TAVELO_CMD("exit", cmd_exit);
    TAVELO_CMD("game_end", cmd_game_end);
    TAVELO_CMD("game_restart", cmd_game_restart);
    TAVELO_CMD("help", cmd_help);
    TAVELO_CMD("localhelp", cmd_localhelp);
    // The short word shares its handler with the next line, so both give the same replies.
    TAVELO_CMD("room_goto", cmd_tavelo_room_goto);
    TAVELO_CMD("tavelo_room_goto", cmd_tavelo_room_goto);
    TAVELO_CMD("show_debug_helpers", cmd_show_debug_helpers);
    TAVELO_CMD("show_debug_overlay", cmd_show_debug_overlay);
    TAVELO_CMD("show_debug_stats", cmd_show_debug_stats);
    TAVELO_CMD("tavelo_file_save", cmd_tavelo_file_save);
    TAVELO_CMD("tavelo_file_load", cmd_tavelo_file_load);
    TAVELO_CMD("tavelo_file_delete", cmd_tavelo_file_delete);
    TAVELO_CMD("tavelo_goto", cmd_tavelo_goto);
    TAVELO_CMD("tavelo_goto_unread", cmd_tavelo_goto_unread);
    TAVELO_CMD("tavelo_log_clear", cmd_tavelo_log_clear);
    TAVELO_CMD("tavelo_get_lang", cmd_tavelo_get_lang);
    TAVELO_CMD("tavelo_set_lang", cmd_tavelo_set_lang);
    TAVELO_CMD("tavelo_set_renderlevel", cmd_tavelo_set_renderlevel);
    TAVELO_CMD("tavelo_set_scale", cmd_tavelo_set_scale);
    TAVELO_CMD("tavelo_set_speed", cmd_tavelo_set_speed);
    TAVELO_CMD("tavelo_version", cmd_tavelo_version);
    TAVELO_CMD("window_set_fullscreen", cmd_window_set_fullscreen);
#undef TAVELO_CMD
}

plat::Value cmd_firework(plat::ScriptArgs) {
    plat::particle_burst(plat::pointer_x(), plat::pointer_y(), plat::pt_firework, plat::c_white);
    return "Woohoo!";
}

// Toggles rather than closes, so it counts on the console being open while its own command runs.
// The empty value stands in place of a reply text.
plat::Value cmd_exit(plat::ScriptArgs) {
    sys_toggle_cmd();
    return {};
}

namespace {

// Leaving the game removes instances without their clean-up: the engine objects are cleared
// first, so that their sounds stop and their tables and surfaces are freed.
void clear_engine_objects() {
    // The clear takes no object argument: it works on the running instance, so with_instance has
    // to make each engine object current in turn.
    for (EngineObject* e : plat::instances_of_type<EngineObject>())
        plat::with_instance(e, [] { tavelo_object_clear(1); });
}

}  // namespace

plat::Value cmd_game_end(plat::ScriptArgs) {
    clear_engine_objects();
    plat::game_end();
    return "Game closed";
}

// The order matters: the backlog and the "log" queue go first, then the engine objects, and the
// restart is asked for last, once nothing is left to clean up. The 0 is the clear that keeps the
// log object, as in cmd_tavelo_log_clear without an argument.
plat::Value cmd_game_restart(plat::ScriptArgs) {
    tavelo_log_clear(0);
    sys_queue_destroy("log");
    clear_engine_objects();
    plat::game_restart();
    return "Game restarted";
}

plat::Value cmd_help(plat::ScriptArgs args) {
    // Joined without a separator, so the path relies on the working directory ending in one.
    const std::string path = plat::working_directory() + cmd_help_file;
    // The browser is tried only when the page exists. A missing page and a failed open both fall
    // through to the built-in dialog, so the player gets some help either way.
    if (plat::file_exists(path) && plat::url_open("file:" + path))
        return "Opened help file in default browser";
    return cmd_localhelp(args);
}

plat::Value cmd_localhelp(plat::ScriptArgs) {
    plat::message_show(sys_cmd_help_text());
    return "Opened internal help dialog";
}

plat::Value cmd_tavelo_room_goto(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    const int room = plat::room_find(arg(args, 0));
    // A negative index means that no room has this name; it is refused here so that the jump
    // receives only a found room.
    if (room < 0) return "Error: Unrecognized room";
    tavelo_room_goto(room);
    return "Jumped to room";
}

plat::Value cmd_show_debug_helpers(plat::ScriptArgs args) {
    return debug_switch(args, global.debug_helpers, "helpers");
}

plat::Value cmd_show_debug_overlay(plat::ScriptArgs args) {
    // Unlike the debug switches, this one needs its value: the state is handed straight to the
    // platform and no flag is kept here that could be toggled.
    if (args.size() != 1) return count_error_truth;
    const auto on = truth(arg(args, 0));
    if (!on) return truth_error;
    plat::debug_overlay_set(*on);
    if (*on)
        return "Platform debug overlay is visible (*WARNING*: Active debug functions may impact "
               "reported performance!)";
    return "Platform debug overlay is hidden";
}

plat::Value cmd_show_debug_stats(plat::ScriptArgs args) {
    return debug_switch(args, global.debug_stats, "stats");
}

plat::Value cmd_tavelo_file_save(plat::ScriptArgs args) {
    if (args.empty() || args.size() > 2) return count_error;
    const std::string& name = arg(args, 0);
    // Only the exact word "false" as second argument selects the plain form. "name" alone, "name
    // true" and "name no" all give 1, the packed form.
    const int packed = args.size() == 2 && arg(args, 1) == "false" ? 0 : 1;
    // The name is tested first and the || stops there, so a name with a path in it does not reach
    // tavelo_file_save. A refused name and a failed write share one reply.
    if (!plat::is_plain_file_name(name) || tavelo_file_save(name, packed) != 1)
        return "Error: File could not be written.";
    // The packed form applies no cipher: it bundles the values into one INI value.
    return packed ? "Wrote packed file to storage" : "Wrote unencrypted file to storage";
}

plat::Value cmd_tavelo_file_load(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    const std::string& name = arg(args, 0);
    // Existence is tested apart from reading, so that a mistyped name and an unreadable file get
    // different replies. The bare-name test comes first, so other paths are not even probed.
    if (!plat::is_plain_file_name(name) || !plat::file_exists(name)) return "Error: File not found";
    if (tavelo_file_load(name) != 1) return "Error: File could not be read.";
    return "Restored engine state";
}

plat::Value cmd_tavelo_file_delete(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    const std::string& name = arg(args, 0);
    // There is no separate existence test: a refused name and any result other than 1 give the
    // same reply, whose wording covers both.
    if (!plat::is_plain_file_name(name) || tavelo_file_delete(name) != 1)
        return "Error: Delete failed or file not found";
    return "File successfully deleted";
}

plat::Value cmd_tavelo_goto(plat::ScriptArgs args) {
    if (args.empty() || args.size() > 3) return count_error;
    const plat::Value event = sys_number_or_word(arg(args, 0));
    // With the event alone, object and perform are left to the defaults of tavelo_goto. Choosing
    // perform therefore means naming an object too, for which "self" will do.
    if (args.size() == 1) {
        tavelo_goto(event);
        return "Jumped to local event";
    }
    const EngineObject* e = sys_engine();
    const std::string& name = arg(args, 1);
    // "self" stands for the object of the running engine instance. Without one the index becomes
    // -1 and goes through the same jumpable test as a name that was looked up.
    const int object = name == "self" ? (e ? e->object_index() : -1) : plat::object_find(name);
    if (!jumpable(object)) return "Error: Unrecognized object";
    // Replay is the default, and only an exact "false" selects the direct jump: "intro self false"
    // passes jump_direct (0), "intro self" passes jump_replay (1).
    const int perform = args.size() == 3 && arg(args, 2) == "false" ? jump_direct : jump_replay;
    tavelo_goto(event, object, perform);
    return "Jumped to object event";
}

plat::Value cmd_tavelo_goto_unread(plat::ScriptArgs args) {
    // The empty test must come before arg, which does not check its index. As in cmd_tavelo_goto,
    // only "false" turns the replay off.
    const int perform = !args.empty() && arg(args, 0) == "false" ? jump_direct : jump_replay;
    tavelo_goto_unread(perform);
    return "Jumped to first option or unread event";
}

plat::Value cmd_tavelo_log_clear(plat::ScriptArgs args) {
    if (args.size() > 1) return count_error;
    plat::Instance* log = log_object();
    // The log is looked up before the argument is read, so without a log this reply comes even
    // when the argument is wrong too.
    if (!log) return "Error: Log object not found";
    bool destroy = false;
    if (!args.empty()) {
        const auto on = truth(arg(args, 0));
        if (!on) return truth_error;
        destroy = *on;
    }
    // Runs with the log object as the current instance, because the clear is told only whether to
    // destroy, not which object. By now the argument has passed, so a bad value clears nothing.
    plat::with_instance(log, [destroy] { tavelo_log_clear(destroy ? 1 : 0); });
    return "Log cleared successfully";
}

plat::Value cmd_tavelo_get_lang(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    const auto type = language_type(arg(args, 0));
    // Two steps: the text becomes a type, then the type becomes a language. Failure of either ends
    // in the same error, so 6.5 is refused just like an unknown word.
    const auto which = type ? language_selected(*type) : std::nullopt;
    if (!which) return type_error;
    // The lookup gets the type as typed, while the label comes from the mapped value: "10" asks
    // for type 10 and is reported as audio.
    const std::string tag = tavelo_get_lang(*type).to_text();
    return (*which == 0 ? "Text language is currently: " : "Audio language is currently: ") + tag;
}

plat::Value cmd_tavelo_set_lang(plat::ScriptArgs args) {
    if (args.empty() || args.size() > 2) return count_error;
    const plat::Value tag = sys_number_or_word(arg(args, 0));
    // Without a type the setter's own default applies, which the help text describes as setting
    // both languages.
    if (args.size() == 1) {
        tavelo_set_lang(tag);
    } else {
        const auto type = language_type(arg(args, 1));
        // Refuses only text that is neither a type word nor a number; a number goes to the setter
        // as it is.
        if (!type) return type_error;
        tavelo_set_lang(tag, *type);
    }
    return "Language flag successfully set";
}

plat::Value cmd_tavelo_set_renderlevel(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    const auto level = plain_number(arg(args, 0));
    if (!level) return number_error;
    tavelo_set_renderlevel(*level);
    // Reads the level back instead of repeating the input, so the reply shows the level now in
    // force.
    return "Renderlevel successfully set to " + plat::number_to_text(tavelo_get_renderlevel());
}

plat::Value cmd_tavelo_set_scale(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    // "none" becomes value_none (-4), so it passes through the same range test and setter as a
    // typed number.
    const auto view = arg(args, 0) == "none" ? std::optional<double>(value_none)
                                             : plain_number(arg(args, 0));
    // The lower bound is -4, not 0, so that the value behind "none" is let through; "8" and "-5"
    // are refused.
    if (!view || *view < -4 || *view > 7)
        return "Error: invalid view. Input view must be 0-7, or keyword 'none' to disable "
               "scaling.";
    tavelo_set_scale(*view);
    // The reply follows the stored view, not the typed one. Below zero means no scaling: "none"
    // ends here, while "2" is reported as View 2 if the setter stores it so.
    if (global.display_scale_view < 0) return "View scaling disabled";
    return "Enabled scaling for View " + plat::number_to_text(global.display_scale_view);
}

plat::Value cmd_tavelo_set_speed(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error;
    const auto speed = plain_number(arg(args, 0));
    if (!speed) return number_error;
    tavelo_set_speed(*speed);
    // The stored speed decides the wording: zero or less is reported as instant, anything above as
    // characters per second.
    if (global.text_speed > 0)
        return "Set text speed to " + plat::number_to_text(global.text_speed) + " CPS";
    return "Set text speed to instant";
}

plat::Value cmd_tavelo_version(plat::ScriptArgs) { return global.tavelo_version; }

plat::Value cmd_window_set_fullscreen(plat::ScriptArgs args) {
    if (args.size() != 1) return count_error_truth;
    const auto on = truth(arg(args, 0));
    if (!on) return truth_error;
    plat::window_set_fullscreen(*on);
    return *on ? "Set window mode to fullscreen" : "Set window mode to windowed";
}
