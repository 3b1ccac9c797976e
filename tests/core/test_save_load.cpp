// Engine save files: the two forms, what a load restores, where it jumps, and the saves it
// refuses to restore.
#include <string>
#include <vector>

#include "engine/core/save_load.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "tests/core/story_fixture.h"

namespace {

using story::create;
using story::line;
using story::scenes;
using story::wait;

using Strings = std::vector<std::string>;

// An object that is not an engine object.
struct Plain : plat::Instance {};

// Lists the keys of the "engine" section, which tell the two forms apart: a packed save has the
// single key "data", a plain one a key per value.
Strings keys_of(const std::string& file) {
    plat::IniFile ini;
    ini.open(file);
    return ini.keys("engine");
}

std::string text_of(const std::string& file, const std::string& key) {
    plat::IniFile ini;
    ini.open(file);
    // The default marks a missing key, which an empty text could not be told from.
    return ini.read_text("engine", key, "<none>");
}

// Writes a plain save by hand.
void write_plain(const std::string& file, const std::string& object, double event,
                 double x = 0, double y = 0) {
    plat::IniFile ini;
    ini.open(file);
    // Drops what an earlier save under the same name left, since a remaining "data" key would mix
    // the two forms.
    ini.section_delete("engine");
    ini.write_text("engine", "object", object);
    ini.write_number("engine", "event", event);
    ini.write_number("engine", "x", x);
    ini.write_number("engine", "y", y);
    ini.close();
}

bool read(const std::string& key) {
    // The handle is -1 while there is no read table, so its existence is checked before the
    // lookup.
    return plat::map_exists(global.ds_read) && plat::map_has(global.ds_read, key);
}

// Saves with who as the current instance, which is where the save starts looking for the engine
// object. The result is 0 unless the call reports success.
int save_as(plat::Instance* who, const std::string& file, double packed = 1) {
    int r = 0;
    plat::with_instance(who, [&] { r = tavelo_file_save(file, packed); });
    return r;
}

int load_as(plat::Instance* who, const std::string& file) {
    int r = 0;
    plat::with_instance(who, [&] { r = tavelo_file_load(file); });
    return r;
}

// Three events of one scene each, every one waiting for good.
void three_events() {
    // The waits are far longer than the tests run, so event_current stays put until a load or a
    // jump moves it. Each event adds one scene, so the scenes show which events have been run.
    Story::script = [] {
        if (tavelo_event()) { create("a"); wait(100); }
        if (tavelo_event()) { create("b"); wait(100); }
        if (tavelo_event()) { create("c"); wait(100); }
    };
}

TEST_F(StoryTest, EachFormReplacesTheOther) {
    three_events();
    Story* s = start();
    run_to(1);
    // The "read" key is written only while a read table exists, so one is needed for the full list
    // of plain keys below.
    global.ds_read = plat::map_create();
    plat::map_set(global.ds_read, "obj_story_0", 1);

    ASSERT_EQ(save_as(s, "forms.ini", 1), 1);
    EXPECT_EQ(keys_of("forms.ini"), Strings{"data"});
    ASSERT_EQ(save_as(s, "forms.ini", 0), 1);
    EXPECT_EQ(keys_of("forms.ini"), (Strings{"object", "x", "y", "event", "halign_text",
                                             "halign_label", "lang_text", "lang_audio", "read"}));
    EXPECT_EQ(text_of("forms.ini", "object"), "obj_story");
    ASSERT_EQ(save_as(s, "forms.ini", 1), 1);
    EXPECT_EQ(keys_of("forms.ini"), Strings{"data"});

    // A map gone since an earlier plain save is not left behind in the next one.
    ASSERT_EQ(save_as(s, "forms.ini", 0), 1);
    // The plain save just made holds a "read" key. Saving again without the map shows that the
    // section is rewritten, not updated key by key.
    plat::map_destroy(global.ds_read);
    global.ds_read = -1;
    ASSERT_EQ(save_as(s, "forms.ini", 0), 1);
    EXPECT_EQ(text_of("forms.ini", "read"), "<none>");
}

TEST_F(StoryTest, LanguagesAndAlignmentsComeBackInBothForms) {
    three_events();
    Story* s = start();
    run_to(1);
    struct Case {
        double packed;
        plat::Value lang;
    };
    // Each form is tried with the number -1 and with a text, because a plain file holds only text
    // and the number has to be recognised again on loading.
    for (const Case& c : {Case{1, -1}, Case{0, -1}, Case{1, "en-US"}, Case{0, "en-US"}}) {
        SCOPED_TRACE(c.packed);
        SCOPED_TRACE(c.lang.to_text());
        global.tavelo_lang_text = c.lang;
        global.tavelo_lang_audio = c.lang;
        global.tavelo_halign_text = 1;
        global.tavelo_halign_label = 2;
        ASSERT_EQ(save_as(s, "lang.ini", c.packed), 1);
        // A packed file keeps the language inside "data" and has no key of its own to look at.
        if (c.packed == 0) {
            EXPECT_EQ(text_of("lang.ini", "lang_text"), c.lang.to_text());
        }
        // Changes all four values, so the checks after the load can pass only if the file brought
        // them back.
        global.tavelo_lang_text = "xx";
        global.tavelo_lang_audio = "xx";
        global.tavelo_halign_text = 0;
        global.tavelo_halign_label = 0;
        ASSERT_EQ(load_as(s, "lang.ini"), 1);
        EXPECT_EQ(global.tavelo_lang_text, c.lang);  // "-1" comes back as the number -1
        EXPECT_EQ(global.tavelo_lang_audio, c.lang);
        EXPECT_EQ(global.tavelo_halign_text, 1);
        EXPECT_EQ(global.tavelo_halign_label, 2);
    }
}

TEST_F(StoryTest, NothingIsWrittenWithoutAnEngineObjectAndNothingLoadedFromNoFile) {
    three_events();
    Story* s = start();
    run_to(1);
    global.tavelo_halign_text = 2;
    EXPECT_EQ(load_as(s, "missing.ini"), 0);
    // A load that finds no file must leave the settings alone and set no jump, for which
    // event_skip_id stays -1.
    EXPECT_EQ(global.tavelo_halign_text, 2);
    EXPECT_EQ(s->event_skip_id, -1);

    EXPECT_EQ(tavelo_file_delete("missing.ini"), 0);
    ASSERT_EQ(save_as(s, "gone.ini"), 1);
    EXPECT_EQ(tavelo_file_delete("gone.ini"), 1);
    EXPECT_FALSE(plat::file_exists("gone.ini"));

    plat::with_instance(s, [] { tavelo_object_clear(1); });
    h->run(1);
    // Called with no current instance and after the object was cleared, so there is nothing to
    // save and no file may appear.
    EXPECT_EQ(tavelo_file_save("none.ini"), 0);
    EXPECT_FALSE(plat::file_exists("none.ini"));
}

TEST_F(StoryTest, LoadingAnEarlierEventRebuildsTheStageAndKeepsTheMusic) {
    const int snd = story::make_sound("snd_saved", 30);
    Story::script = [snd] {
        if (tavelo_event()) {
            story::music("m", snd);
            create("bg");
        }
        if (tavelo_event()) {
            create("x");
            line("one");
        }
        if (tavelo_event()) {
            create("y");
            line("two");
        }
    };
    // Event 1 stops at its line until this continue, so the save at step 3 is taken in event 1 and
    // step 6 is already in event 2.
    continue_before({4});
    Story* s = start();
    run_to(3);
    ASSERT_EQ(s->event_current, 1);
    ASSERT_EQ(save_as(s, "earlier.ini"), 1);
    run_to(6);
    ASSERT_EQ(s->event_current, 2);
    ASSERT_EQ(scenes(*s), (Strings{"bg", "x", "y"}));

    ASSERT_EQ(load_as(s, "earlier.ini"), 1);
    // The load only sets the target; the jump happens in the next step. It builds the stage again
    // from event 0 up to event 1, which is why "y" from event 2 is gone.
    run_to(7);
    EXPECT_EQ(s->event_current, 1);
    EXPECT_EQ(scenes(*s), (Strings{"bg", "x"}));
    // Event 0 is run again by the jump, yet "m" must keep its one row. The trace shows it resumed,
    // not started anew.
    ASSERT_EQ(plat::grid_height(s->ds_audio), 1);
    EXPECT_TRUE(std::find(story::trace.begin(), story::trace.end(), "7:resume m") !=
                story::trace.end());
    EXPECT_TRUE(plat::audio_is_playing(plat::grid_get(s->ds_audio, audio_handle, 0).as_int()));
}

TEST_F(StoryTest, LoadingAnotherObjectsSaveMakesItThereAndEndsTheCaller) {
    three_events();
    Story* s = start();
    run_to(1);
    write_plain("other.ini", "obj_other", 2, 100, 50);
    // Taken before the load, because s must not be used once the instance has been destroyed.
    const int id = s->id();
    ASSERT_EQ(load_as(s, "other.ini"), 1);
    h->run(1);
    EXPECT_FALSE(plat::instance_exists(id));
    auto* o = h->first<OtherStory>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->x, 100);
    EXPECT_EQ(o->y, 50);
    EXPECT_EQ(o->event_current, 0);  // its first step runs event 0 and counts the events
    h->run(1);
    EXPECT_EQ(o->event_current, 2);  // and the second jumps
    // The jump to event 2 passes through events 0 and 1, so their scenes are there as well.
    EXPECT_EQ(scenes(*o), (Strings{"a", "b", "c"}));
}

TEST_F(StoryTest, AnExistingInstanceOfTheSavedObjectIsTheTarget) {
    three_events();
    Story* s = start();
    const int story_id = s->id();
    auto* o = plat::instance_create<OtherStory>(0, 0);
    run_to(2);
    write_plain("target.ini", "obj_other", 1, 7, 8);
    ASSERT_EQ(load_as(s, "target.ini"), 1);
    EXPECT_EQ(o->x, 7);
    // The pending jump is set on the instance that was found, not on the caller, whose own value
    // stays -1.
    EXPECT_EQ(o->event_skip_id, 1);
    EXPECT_EQ(s->event_skip_id, -1);
    h->run(1);
    // Unlike a load that has to create its target, this one leaves the caller alive and makes no
    // second instance.
    EXPECT_TRUE(plat::instance_exists(story_id));
    EXPECT_EQ(plat::instances_of(plat::object_index<OtherStory>()).size(), 1u);
}

TEST_F(StoryTest, LoadingReplacesTheReadTableAndStylesUnlessTheSaveHasNone) {
    three_events();
    Story* s = start();
    run_to(1);
    global.ds_read = plat::map_create();
    plat::map_set(global.ds_read, "obj_story_0", 1);
    global.ds_style = plat::map_create();
    plat::map_set(global.ds_style, "ds_text_Ann_font", 3);
    // Comma, equals sign and line break could each upset an ini line, so this style must come back
    // unchanged through the packed text.
    plat::map_set(global.ds_style, "ds_label_Ann_c1", "text, with = and \n");
    ASSERT_EQ(save_as(s, "read.ini"), 1);
    // Changes both maps after the save: the added event must vanish and the cleared styles must
    // return.
    plat::map_set(global.ds_read, "obj_story_5", 1);
    plat::map_clear(global.ds_style);
    ASSERT_EQ(load_as(s, "read.ini"), 1);
    EXPECT_TRUE(read("obj_story_0"));
    EXPECT_FALSE(read("obj_story_5"));  // read after the save: forgotten
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_text_Ann_font"), plat::Value(3));
    EXPECT_EQ(plat::map_get(global.ds_style, "ds_label_Ann_c1"), plat::Value("text, with = and \n"));

    // A packed save made while no read table existed leaves the current one alone.
    const plat::Handle m = plat::map_create();
    // The packed map names the object by its index, while a plain save writes its name.
    plat::map_set(m, "object", plat::object_index<Story>());
    plat::map_set(m, "event", 0);
    {
        plat::IniFile ini;
        ini.open("noread.ini");
        ini.write_text("engine", "data", plat::map_write(m));
    }
    plat::map_destroy(m);
    plat::map_set(global.ds_read, "obj_story_5", 1);
    ASSERT_EQ(load_as(s, "noread.ini"), 1);
    EXPECT_TRUE(read("obj_story_5"));
}

// Saves hold the read table as runs of events; saves written before the runs still load.
TEST_F(StoryTest, TheReadTableIsSavedAsRunsAndEarlierSavesStillLoad) {
    three_events();
    Story* s = start();
    run_to(1);
    global.ds_read = plat::map_create();
    for (int i = 0; i < 3; ++i) plat::map_set(global.ds_read, "obj_story_" + std::to_string(i), 1);
    ASSERT_EQ(save_as(s, "runs.ini", 0), 1);
    EXPECT_EQ(text_of("runs.ini", "read"), R"(runs:{"obj_story":"0-2"})");
    plat::map_clear(global.ds_read);
    ASSERT_EQ(load_as(s, "runs.ini"), 1);
    EXPECT_EQ(plat::map_write(global.ds_read), R"({"obj_story_0":1,"obj_story_1":1,"obj_story_2":1})");

    const std::string earlier = R"({"obj_story_0":1,"obj_story_7":1})";
    const plat::Handle m = plat::map_create();
    plat::map_set(m, "object", plat::object_index<Story>());
    plat::map_set(m, "event", 0);
    // In a packed save the read table is a text inside the map's own text, so it is unpacked twice
    // on loading.
    plat::map_set(m, "read", earlier);
    {
        plat::IniFile ini;
        ini.open("earlier_packed.ini");
        ini.write_text("engine", "data", plat::map_write(m));
        ini.open("earlier_plain.ini");
        ini.write_text("engine", "object", "obj_story");
        ini.write_number("engine", "event", 0);
        ini.write_text("engine", "read", earlier);
    }
    plat::map_destroy(m);
    for (const char* file : {"earlier_packed.ini", "earlier_plain.ini"}) {
        SCOPED_TRACE(file);
        plat::map_clear(global.ds_read);
        ASSERT_EQ(load_as(s, file), 1);
        EXPECT_EQ(plat::map_write(global.ds_read), earlier);
        // Lets the jump set by this load play out before the next file is loaded into the same
        // story.
        h->run(2);
    }
}

TEST_F(StoryTest, ALoadDuringASkipRestoresAllButThePosition) {
    three_events();
    Story* s = start();
    run_to(1);
    global.tavelo_halign_label = 1;
    ASSERT_EQ(save_as(s, "skip.ini", 0), 1);
    global.tavelo_halign_label = 0;
    // With a skip under way the load still succeeds and restores the settings, but it sets no
    // jump, as the -1 below shows.
    global.read_skip = 1;
    ASSERT_EQ(load_as(s, "skip.ini"), 1);
    global.read_skip = 0;
    EXPECT_EQ(global.tavelo_halign_label, 1);
    EXPECT_EQ(s->event_skip_id, -1);
}

TEST_F(StoryTest, SavesThatCannotBeRestoredChangeNothing) {
    // Registers the object, so "obj_plain" names a real object that is no engine object, while
    // "obj_nowhere" names none at all. The two reach the refusal by different ways.
    plat::test::object<Plain>("obj_plain");
    three_events();
    Story* s = start();
    const int story_id = s->id();
    run_to(1);
    {
        plat::IniFile ini;
        ini.open("corrupt.ini");
        ini.write_text("engine", "data", "not a map");
        ini.open("badread.ini");
        ini.write_text("engine", "object", "obj_story");
        ini.write_text("engine", "read", "not a map either");
        ini.open("badruns.ini");
        ini.write_text("engine", "object", "obj_story");
        ini.write_text("engine", "event", "1");
        ini.write_text("engine", "read", R"(runs:{"obj_story":"2,1"})");
    }
    write_plain("plain_object.ini", "obj_plain", 1);
    write_plain("no_object.ini", "obj_nowhere", 1);
    // Files that hold no save of this engine: nothing is restored and the story is not reset.
    const std::pair<const char*, std::string> not_saves[] = {
        {"empty.ini", ""},
        {"binary.ini", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"progress.ini", "[game_saves]\nresume_game = 1\n"},
        {"note.ini", "remember to buy milk\n"},
        {"no_keys.ini", "[engine]\nhalign_text = 1\n"},
        {"no_event.ini", "[engine]\nobject = obj_story\n"},
        {"text_event.ini", "[engine]\nobject = obj_story\nevent = later\n"},
    };
    // Written as raw bytes and not through IniFile, which could not produce these contents. The
    // binary sample passes its length of 16, because the text would otherwise end at its first
    // null byte.
    for (const auto& [file, data] : not_saves)
        ASSERT_TRUE(plat::write_file_atomic(plat::resolve_path(file), data));
    const char* files[] = {"corrupt.ini", "badread.ini",  "badruns.ini",  "plain_object.ini",
                           "no_object.ini", "empty.ini",  "binary.ini",   "progress.ini",
                           "note.ini",    "no_keys.ini", "no_event.ini", "text_event.ini"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // A fresh table for each file, destroyed at the end of the round, so that the result of
        // one load cannot hide that of the next.
        global.ds_read = plat::map_create();
        plat::map_set(global.ds_read, "kept", 1);
        global.tavelo_halign_text = 2;
        EXPECT_EQ(load_as(s, file), 0);
        EXPECT_TRUE(read("kept"));
        EXPECT_EQ(global.tavelo_halign_text, 2);
        EXPECT_EQ(s->event_skip_id, -1);
        // A refused load must not leave drawing switched off.
        EXPECT_TRUE(plat::draw_enabled());
        plat::map_destroy(global.ds_read);
        global.ds_read = -1;
    }
    // Gives a wrongly started change of object one step to show itself, as a missing story or a
    // new Plain instance.
    h->run(1);
    EXPECT_TRUE(plat::instance_exists(story_id));
    EXPECT_EQ(plat::instance_count(plat::object_index<Plain>()), 0);

    // A file that cannot be written is no save.
    EXPECT_EQ(save_as(s, "/nonexistent-folder/save.ini"), 0);
}

// Telling whether an object is an engine object creates no instance of it, so no creation
// event runs (a scene made twice, a stray front-end object).
struct CountedPlain : plat::Instance {
    static inline int made = 0;
    void on_create() override { ++made; }
};
struct CountedStory : Story {
    static inline int made = 0;
    void on_create() override {
        ++made;
        // The base call keeps this a working engine object; only the count is added.
        Story::on_create();
    }
};

TEST_F(StoryTest, TellingAnEngineObjectCreatesNothing) {
    const int plain = plat::test::object<CountedPlain>("obj_counted_plain");
    const int story = plat::test::object<CountedStory>("obj_counted_story");
    three_events();
    Story* s = start();
    run_to(1);
    // The counters are static and keep their values, so they are set to zero after the story has
    // started. From here on only the questions and the load can raise them.
    CountedPlain::made = CountedStory::made = 0;
    EXPECT_TRUE(sys_object_is_engine(story));
    EXPECT_TRUE(sys_object_is_engine(plat::object_index<OtherStory>()));
    EXPECT_FALSE(sys_object_is_engine(plain));
    // An index of -1 is no object and must give a plain false.
    EXPECT_FALSE(sys_object_is_engine(-1));
    EXPECT_EQ(CountedPlain::made + CountedStory::made, 0);

    // A save naming an object that is no engine object is refused without making one.
    write_plain("counted.ini", "obj_counted_plain", 1);
    EXPECT_EQ(load_as(s, "counted.ini"), 0);
    EXPECT_EQ(CountedPlain::made, 0);
    h->run(1);
    // The step before this gives a delayed creation time to happen, so a count of zero covers that
    // as well.
    EXPECT_EQ(plat::instance_count(plain) + plat::instance_count(story), 0);
}

// A cleared engine object has left its story: there is no event to save.
TEST_F(StoryTest, AClearedEngineObjectIsNotSaved) {
    three_events();
    Story* s = start();
    run_to(2);
    plat::with_instance(s, [] { tavelo_object_clear(0); });
    // The instance is still there and can be the caller, but after the clear it has no event to
    // save. No step is needed in between.
    EXPECT_EQ(save_as(s, "cleared.ini"), 0);
    EXPECT_FALSE(plat::file_exists("cleared.ini"));

    // Another engine object that still runs its story is saved in its place.
    auto* o = plat::instance_create<OtherStory>(0, 0);
    // The caller is still the cleared s, so the save has to look for another engine object by
    // itself. The plain form is used so that the keys can be read back below.
    ASSERT_EQ(save_as(s, "cleared.ini", 0), 1);
    EXPECT_EQ(text_of("cleared.ini", "object"), "obj_other");
    // Compared with the object's own value, since no step has run between the save and this check.
    EXPECT_EQ(text_of("cleared.ini", "event"), std::to_string(o->event_current));
}

}  // namespace
