// The built-in console commands: their argument checks, replies and effects.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/console_commands.h"
#include "engine/core/debug_overlay.h"
#include "engine/core/save_load.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/services.h"
#include "tests/core/story_fixture.h"

namespace {

using story::create;
using story::wait;

// An object that is not an EngineObject, registered so that a jump has a known name to refuse.
struct Plain : plat::Instance {};
// A host of the backlog as any object may be one: the marker variable and the store's tables.
struct Backlog : plat::Instance {
    // The log object exists only once a test creates an instance. Until then tavelo_log_clear
    // answers "Error: Log object not found", whatever its argument.
    void on_create() override {
        set_variable("log_touch_active", 0);
        sys_log_tables_init(10);
    }
};

// Runs the commands against a live story of four events. SetUp registers the objects, starts the
// story and adds the built-in commands; tests then send lines through run() and step frames to see
// the requested effects happen.
class Commands : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        plat::test::object<Plain>("obj_front");
        plat::test::object<Backlog>("obj_log");
        // The events have the indexes 0 to 3, and "intro" is index 1. Each ends in a long wait, so
        // the story stays at the event a jump took it to while the test looks at it.
        Story::script = [] {
            if (tavelo_event()) { create("a"); wait(100); }
            if (tavelo_event("intro")) { create("b"); wait(100); }
            if (tavelo_event()) { create("c"); wait(100); }
            if (tavelo_event()) { create("d"); wait(100); }
        };
        // The hook has to be added before start(), which is when the game boots.
        plat::add_startup_hook(boot_console);
        s = start();
        run_to(1);
        // The console registers its built-ins when it is opened. Most tests here never open it, so
        // they are registered by hand.
        sys_cmd_register_builtins();
        // Starts the record of dialogs and opened addresses empty, as the help test expects
        // exactly one of each.
        plat::service_log_clear();
    }
    void TearDown() override {
        // These hooks are globals that would outlast the test, and so is the overlay switch, so
        // they are put back before the base class tears down.
        sys_console_step = nullptr;
        sys_debug_console_bar = nullptr;
        plat::debug_overlay_set(false);
        StoryTest::TearDown();
    }
    // Runs a line as the console does, in the story's step.
    std::string run(const std::string& line) {
        std::string reply;
        // The commands act on the current instance, so the line has to run as the story. That is
        // how "self", or a jump without an object, comes to mean s.
        plat::with_instance(s, [&] {
            global.cmd_input = line;
            reply = sys_cmd_execute();
        });
        return reply;
    }

    // Points at the running story and is not updated by itself. After a room change or a jump to
    // another object it must be fetched again, or not used.
    Story* s = nullptr;
};

const std::string count_error = "Error: Wrong number of arguments";
// The longer form belongs to the commands that cannot do without a value. show_debug_helpers and
// show_debug_stats may be called without one and use the short form.
const std::string count_error_truth =
    "Error: Wrong number of arguments (value must be true or false)";
const std::string truth_error = "Error: Value must be true or false";
const std::string bad_view =
    "Error: invalid view. Input view must be 0-7, or keyword 'none' to disable scaling.";
const std::string bad_type = "Error: Unrecognized language type";

TEST_F(Commands, ArgumentChecksAndFixedReplies) {
    // The lines run in order on one story, so effects carry over from case to case. Some inputs
    // are adjusted rather than refused: render level 7 becomes 2, and scale -2 means the same as
    // "none", while -5 and 8 are errors.
    const std::pair<std::string, std::string> cases[] = {
        {"nope", "Error: Unrecognized command"},
        {"tavelo_version(extra, args)", "Tavelo version 1.0.5, build 08042018"},
        {"tavelo_set_scale(none)", "View scaling disabled"},
        {"tavelo_set_scale(-2)", "View scaling disabled"},
        {"tavelo_set_scale(8)", bad_view},
        {"tavelo_set_scale(-5)", bad_view},
        {"tavelo_set_scale(wide)", bad_view},
        {"tavelo_set_scale(2)", "Enabled scaling for View 2"},
        {"tavelo_set_scale()", count_error},
        {"tavelo_set_speed(0)", "Set text speed to instant"},
        {"tavelo_set_speed(12.5)", "Set text speed to 12.5 CPS"},
        {"tavelo_set_speed(fast)", "Error: Value must be a number"},
        {"tavelo_set_speed(1, 2)", count_error},
        {"tavelo_set_renderlevel(7)", "Renderlevel successfully set to 2"},
        {"tavelo_set_renderlevel()", count_error},
        {"show_debug_helpers(yes)", truth_error},
        {"show_debug_helpers(a, b)", count_error},
        {"show_debug_stats(a, b)", count_error},
        {"show_debug_overlay()", count_error_truth},
        {"show_debug_overlay(on)", truth_error},
        {"window_set_fullscreen()", count_error_truth},
        {"window_set_fullscreen(maybe)", truth_error},
        {"tavelo_log_clear(maybe)", "Error: Log object not found"},
        {"tavelo_log_clear(a, b)", count_error},
        {"tavelo_get_lang(foo)", bad_type},
        {"tavelo_get_lang(-4)", bad_type},
        {"tavelo_get_lang(0.5)", bad_type},
        {"tavelo_get_lang()", count_error},
        {"tavelo_set_lang(ja, foo)", bad_type},
        {"tavelo_set_lang()", count_error},
        {"tavelo_goto()", count_error},
        {"tavelo_goto(1, 2, 3, 4)", count_error},
        {"tavelo_goto(3, no_such_object)", "Error: Unrecognized object"},
        {"room_goto(rm_nowhere)", "Error: Unrecognized room"},
        {"tavelo_room_goto()", count_error},
        {"tavelo_file_save()", count_error},
        {"tavelo_file_save(a, b, c)", count_error},
        {"tavelo_file_load()", count_error},
        {"tavelo_file_load(missing.ini)", "Error: File not found"},
        {"tavelo_file_delete(missing.ini)", "Error: Delete failed or file not found"},
        {"tavelo_file_delete(a, b)", count_error},
        {"!!", "Woohoo!"},
    };
    for (const auto& [line, reply] : cases) EXPECT_EQ(run(line), reply) << line;
    EXPECT_GT(plat::particle_count(), 0);  // the firework
    // -1 is the state with no jump requested. Several lines above reach tavelo_goto with a bad
    // count or object, and none may leave a request behind.
    EXPECT_EQ(s->event_skip_id, -1);       // no refused goto jumped
}

TEST_F(Commands, DebugSwitchesToggleOrTakeATruthValue) {
    struct Case {
        const char* word;
        // Points into the global settings, so one loop body can check both switches.
        int* flag;
        const char* name;
    };
    for (const Case& c : {Case{"show_debug_helpers", &global.debug_helpers, "helpers"},
                          Case{"show_debug_stats", &global.debug_stats, "stats"}}) {
        SCOPED_TRACE(c.word);
        const std::string w = c.word;
        const std::string on = std::string("Tavelo debug ") + c.name + " are visible";
        const std::string off = std::string("Tavelo debug ") + c.name + " are hidden";
        // An explicit value comes first so that the state is known before toggling: false gives
        // off, "()" turns it on, and the bare word turns it off again.
        EXPECT_EQ(run(w + "(false)"), off);
        EXPECT_EQ(*c.flag, 0);
        EXPECT_EQ(run(w + "()"), on);
        EXPECT_EQ(run(w), off);
        EXPECT_EQ(run(w + "(true)"), on);
        EXPECT_EQ(run(w + "(yes)"), truth_error);
        // Still 1 from the "(true)" before: the refused "yes" neither set nor toggled the flag.
        EXPECT_EQ(*c.flag, 1);
    }
    // The reply is only searched for the warning; finding it makes the comparison with npos false.
    EXPECT_EQ(run("show_debug_overlay(true)").find("(*WARNING*: Active debug functions may impact "
                                                  "reported performance!)") == std::string::npos,
              false);
    EXPECT_TRUE(plat::debug_overlay_visible());
    run("show_debug_overlay(false)");
    EXPECT_FALSE(plat::debug_overlay_visible());
    EXPECT_EQ(run("window_set_fullscreen(true)"), "Set window mode to fullscreen");
    EXPECT_TRUE(plat::window_fullscreen());
    EXPECT_EQ(run("window_set_fullscreen(false)"), "Set window mode to windowed");
    EXPECT_FALSE(plat::window_fullscreen());
}

TEST_F(Commands, Languages) {
    // Without a type the command sets both the text and the audio language.
    EXPECT_EQ(run("tavelo_set_lang(ja)"), "Language flag successfully set");
    EXPECT_EQ(global.tavelo_lang_text, plat::Value("ja"));
    EXPECT_EQ(global.tavelo_lang_audio, plat::Value("ja"));
    run("tavelo_set_lang(-1, tavelo_type_audio)");
    // "-1" is stored as a number, not as the text "-1", unlike the language codes.
    EXPECT_EQ(global.tavelo_lang_audio, plat::Value(-1));
    // The type may be given as a number too. Here 3 selects the text language, so audio keeps its
    // -1.
    run("tavelo_set_lang(en-US, 3)");
    EXPECT_EQ(global.tavelo_lang_text, plat::Value("en-US"));
    EXPECT_EQ(global.tavelo_lang_audio, plat::Value(-1));
    EXPECT_EQ(run("tavelo_get_lang(tavelo_type_text)"), "Text language is currently: en-US");
    // The query also takes numbers: 6 answers for text and 10 for audio.
    EXPECT_EQ(run("tavelo_get_lang(6)"), "Text language is currently: en-US");
    EXPECT_EQ(run("tavelo_get_lang(tavelo_type_audio)"), "Audio language is currently: -1");
    EXPECT_EQ(run("tavelo_get_lang(10)"), "Audio language is currently: -1");
}

TEST_F(Commands, JumpsByIndexLabelAndObject) {
    run("tavelo_goto(-1)");  // no event: nothing is requested and drawing stays on
    EXPECT_TRUE(plat::draw_enabled());
    EXPECT_EQ(s->event_skip_id, -1);

    // The command only files a request. event_skip_id holds 2 at once, but event_current changes
    // only after the story has been stepped.
    EXPECT_EQ(run("tavelo_goto(2)"), "Jumped to local event");
    EXPECT_EQ(s->event_skip_id, 2);
    run_to(2);
    EXPECT_EQ(s->event_current, 2);

    // A label is kept as text in event_skip_label and found when the story steps. "intro" is index
    // 1, so this jump also goes backwards, from event 2.
    EXPECT_EQ(run("tavelo_goto(intro)"), "Jumped to local event");
    EXPECT_EQ(s->event_skip_label, plat::Value("intro"));
    run_to(3);
    EXPECT_EQ(s->event_current, 1);

    // The third argument sets how the jump is performed; "false" gives jump_direct.
    EXPECT_EQ(run("tavelo_goto(3, self, false)"), "Jumped to object event");
    EXPECT_EQ(s->event_skip_id, 3);
    EXPECT_EQ(s->event_skip_perform, jump_direct);
    run_to(4);
    EXPECT_EQ(s->event_current, 3);

    // An object that is not an engine object is no place to jump to: the story stays.
    const int story_id = s->id();
    // The object must be checked before anything is torn down. A refusal that came later would
    // leave neither the story nor a new object.
    EXPECT_EQ(run("tavelo_goto(1, obj_front)"), "Error: Unrecognized object");
    h->run(1);
    EXPECT_TRUE(plat::instance_exists(story_id));
    EXPECT_EQ(plat::instance_count(plat::object_index<Plain>()), 0);

    // Jumping to another engine object replaces the story with it. From here on s no longer points
    // at a living instance, so the check goes by the id saved earlier.
    EXPECT_EQ(run("tavelo_goto(2, obj_other)"), "Jumped to object event");
    h->run(2);
    EXPECT_FALSE(plat::instance_exists(story_id));
    auto* o = h->first<OtherStory>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->event_current, 2);
}

TEST_F(Commands, UnreadJumpsAskForAReadSkip) {
    // The first argument is the perform flag, and "false" again gives jump_direct. The extra
    // argument changes nothing.
    EXPECT_EQ(run("tavelo_goto_unread(false, ignored)"), "Jumped to first option or unread event");
    EXPECT_EQ(s->event_skip_read, 1);
    EXPECT_EQ(s->event_skip_perform, jump_direct);
}

TEST_F(Commands, FilesStayInTheSaveDirectory) {
    EXPECT_EQ(run("tavelo_file_save(c1.ini)"), "Wrote packed file to storage");
    // Only the word "false" turns packing off. "no" is not taken as a truth value and the file is
    // still written packed.
    EXPECT_EQ(run("tavelo_file_save(c1.ini, no)"), "Wrote packed file to storage");
    {
        plat::IniFile ini;
        ini.open("c1.ini");
        // A packed save keeps its state under the single key "data". The plain form below can be
        // read field by field, such as "object".
        EXPECT_TRUE(ini.key_exists("engine", "data"));
    }
    EXPECT_EQ(run("tavelo_file_save(c1.ini, false)"), "Wrote unencrypted file to storage");
    {
        plat::IniFile ini;
        ini.open("c1.ini");
        EXPECT_EQ(ini.read_text("engine", "object", ""), "obj_story");
    }
    EXPECT_EQ(run("tavelo_file_load(c1.ini)"), "Restored engine state");
    EXPECT_EQ(run("tavelo_file_delete(c1.ini)"), "File successfully deleted");
    EXPECT_FALSE(plat::file_exists("c1.ini"));

    // Names that would leave the save directory are refused before any file is touched.
    const std::string outside = plat::save_directory() + "../outside_" +
                                std::to_string(plat::frame_number()) + ".ini";
    // The file really exists, so "not found" in the replies below can only come from refusing the
    // name, not from a missing file.
    std::FILE* f = std::fopen(outside.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Tries both ways out: the full path with ".." in the middle, and a bare name that starts with
    // "../".
    for (const std::string& name : {outside, std::string("../") + outside.substr(outside.rfind('/') + 1)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run("tavelo_file_delete(" + name + ")"), "Error: Delete failed or file not found");
        EXPECT_EQ(run("tavelo_file_save(" + name + ")"), "Error: File could not be written.");
        EXPECT_EQ(run("tavelo_file_load(" + name + ")"), "Error: File not found");
    }
    // Proves that the delete did nothing, since its reply is the same as for a missing file.
    EXPECT_TRUE(plat::file_exists(outside));
    std::remove(outside.c_str());

    // A file that is there but holds no save is told apart from a missing one.
    {
        plat::IniFile ini;
        ini.open("junk.ini");
        // The key is present but its text does not parse, which is what separates "could not be
        // read" from "not found".
        ini.write_text("engine", "data", "not a map");
    }
    EXPECT_EQ(run("tavelo_file_load(junk.ini)"), "Error: File could not be read.");
}

TEST_F(Commands, TheBacklogIsClearedAsTheLogObject) {
    // Creating the object also makes the tables through on_create, which the next check relies on.
    auto* log = plat::instance_create<Backlog>(0, 0);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(plat::grid_exists(global.ds_log));
    // The value is checked before anything is cleared, so a bad one leaves the tables in place.
    EXPECT_EQ(run("tavelo_log_clear(maybe)"), truth_error);
    EXPECT_TRUE(plat::grid_exists(global.ds_log));
    // Without an argument only the tables go and the object lives on. "true" below destroys the
    // object too, and it succeeds although the tables are already gone.
    EXPECT_EQ(run("tavelo_log_clear"), "Log cleared successfully");
    EXPECT_FALSE(plat::grid_exists(global.ds_log));
    EXPECT_TRUE(log->alive());
    EXPECT_EQ(run("tavelo_log_clear(true)"), "Log cleared successfully");
    EXPECT_FALSE(log->alive());
}

TEST_F(Commands, HelpOpensThePageWhenThereIsOneElseTheDialog) {
    EXPECT_EQ(run("help"), "Opened internal help dialog");
    ASSERT_EQ(plat::service_log().dialogs.size(), 1u);
    const std::string text = plat::service_log().dialogs[0].text;
    EXPECT_EQ(text, sys_cmd_help_text());
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // opening of the text.
    EXPECT_EQ(text.rfind("TAVELO CONSOLE COMMANDS\n(Commands are case sensitive)\n\n\nexit - Close "
                         "the console\n\nhelp - Display this dialog\n\n",
                         0),
              0u);
    EXPECT_NE(text.find("Set window display mode\n\n\nADDITIONAL CONTROLS\n"), std::string::npos);
    EXPECT_NE(text.find("enter - Execute command\n\nescape - Close console"), std::string::npos);
    EXPECT_EQ(text.find("localhelp"), std::string::npos);
    // "tavelo_" has 7 letters. The first "room_goto(room)" must therefore be the tail of
    // "tavelo_room_goto(room)", which means the short name is not listed on its own before it.
    EXPECT_EQ(text.find("room_goto(room)"), text.find("tavelo_room_goto(room)") + 7);

    const std::string page = plat::working_directory() + cmd_help_file;
    const std::string dir = page.substr(0, page.rfind('/'));
    ASSERT_TRUE(plat::make_directories(dir));
    // The page only has to exist for help to prefer it over the dialog.
    ASSERT_TRUE(plat::write_file_atomic(page, "<html></html>"));
    EXPECT_EQ(run("help"), "Opened help file in default browser");
    std::filesystem::remove_all(plat::working_directory() + "Norhelm");
    // Checked only after the page's directory is removed, since a failed assertion ends the test
    // and would leave a page that changes the outcome of the next run.
    ASSERT_EQ(plat::service_log().urls_opened.size(), 1u);
    EXPECT_EQ(plat::service_log().urls_opened[0], "file:" + page);
}

TEST_F(Commands, ExitClosesTheConsoleWithASuccessReply) {
    // The console has to be open first, because a test normally runs lines without showing it.
    sys_toggle_cmd();
    ASSERT_EQ(global.cmd_visible, 1);
    EXPECT_EQ(run("exit"), "Command executed successfully");
    EXPECT_EQ(global.cmd_visible, 0);
    // Closing the console does not wipe the reply.
    EXPECT_EQ(global.cmd_input_result, "Command executed successfully");
}

TEST_F(Commands, RoomChangesRestartAndEnd) {
    // A named local, so that it lasts to the end of the test and covers both the restart and the
    // ending of the game.
    const story::StopSoundsOnClear stop_sounds;
    plat::RoomDef next;
    next.name = "rm_next";
    const int room = plat::room_add(next);
    EXPECT_EQ(run("room_goto(rm_next)"), "Jumped to room");
    // Clearing happens inside the command, while the room itself changes in the next frame. That
    // is why this is read before run(1) and room_current() after it.
    EXPECT_EQ(s->event_current, -1);  // the engine object is cleared on the way out
    h->run(1);
    EXPECT_EQ(plat::room_current(), room);

    // A restart clears the backlog and the pending queue, stops the story's sounds and starts
    // again from the first room.
    h->run(1);
    const int snd = story::make_sound("snd_restart", 30);
    // The new room has no story in it, so the test returns to the first room and fetches the new
    // instance.
    plat::room_goto(0);
    h->run(1);
    s = h->first<Story>();
    ASSERT_NE(s, nullptr);
    int music = -1;
    // The tables and the queue are filled as the story. The sound counts as the story's music
    // because its handle and kind are written to a row of ds_audio; just playing it would not tie
    // it to the story.
    plat::with_instance(s, [&] {
        sys_log_tables_init(5);
        sys_queue_enqueue("log", 0, "staged");
        const int r = sys_grid_append(s->ds_audio);
        music = plat::audio_play(snd, 0, true);
        plat::grid_set(s->ds_audio, audio_handle, r, music);
        plat::grid_set(s->ds_audio, audio_kind, r, audio_kind_music);
    });
    EXPECT_EQ(run("game_restart"), "Game restarted");
    // These checks come before the next frame, so the command itself must have done the clearing
    // and not the room change that follows.
    EXPECT_FALSE(plat::grid_exists(global.ds_log));
    EXPECT_EQ(sys_queue_empty("log"), 1);
    EXPECT_FALSE(plat::audio_is_playing(music));
    h->run(1);
    EXPECT_EQ(plat::room_current(), 0);
    EXPECT_NE(h->first<Story>(), nullptr);

    // Ending the game clears the engine objects first, as the restart does: the music stops
    // at once rather than at shutdown.
    s = h->first<Story>();
    EXPECT_EQ(run("game_end"), "Error: Unrecognized command");  // the console started afresh
    // The restart emptied the command table, so the built-ins have to be added again before
    // game_end is known.
    sys_cmd_register_builtins();
    plat::with_instance(s, [&] {
        const int r = sys_grid_append(s->ds_audio);
        music = plat::audio_play(snd, 0, true);
        plat::grid_set(s->ds_audio, audio_handle, r, music);
        plat::grid_set(s->ds_audio, audio_kind, r, audio_kind_music);
    });
    EXPECT_EQ(run("game_end"), "Game closed");
    // Read before another frame runs, while s can still be looked at.
    EXPECT_EQ(s->event_current, -1);
    EXPECT_FALSE(plat::audio_is_playing(music));
    // run() returns false once the game has ended, so the request took effect at this frame.
    EXPECT_FALSE(h->run(1));
}

}  // namespace
