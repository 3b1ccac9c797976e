// The backlog store: adding, counting, finding and clearing entries, and the speaker styles.
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "tests/core/story_fixture.h"

namespace {

// Gives the handle of the grid that holds one entry's lines, read from that entry's row in ds_log.
// `entry` is a row position, not the entry's key, so it shifts when older entries are dropped or a
// lower key is inserted.
plat::Handle lines_of(int entry) { return plat::grid_get(global.ds_log, entry_lines, entry).as_int(); }
// Takes the line before the column, while grid_get wants the column first, so the two are swapped
// here.
plat::Value line_cell(int entry, int l, int col) { return plat::grid_get(lines_of(entry), col, l); }

TEST_F(StoryTest, BacklogLimitDropsTheOldestAndKeysKeepGrowing) {
    start();
    tavelo_log_add(0, "never");  // no limit yet: nothing is stored, nothing made
    EXPECT_EQ(tavelo_log_get_index(-1), -1);
    sys_log_tables_init(3);
    // The next key is the newest key plus one. On the empty store that is -1 + 1 = 0, so this loop
    // adds keys 0, 1 and 2.
    for (int k = 0; k < 3; ++k) tavelo_log_add(tavelo_log_get_index(-1) + 1, "line");
    // The handle has to be taken before the next two adds: keys 3 and 4 push out 0 and 1, and row
    // 0 then belongs to key 2.
    const plat::Handle oldest = lines_of(0);
    for (int k = 0; k < 2; ++k) tavelo_log_add(tavelo_log_get_index(-1) + 1, "line");
    EXPECT_FALSE(plat::grid_exists(oldest));  // removed with its entry
    EXPECT_EQ(tavelo_log_count(), 3);
    EXPECT_EQ(tavelo_log_get_index(0), 2);
    EXPECT_EQ(tavelo_log_get_index(7), 4);  // past the end: the newest
    // A position too large for an int must still end at the newest entry.
    EXPECT_EQ(tavelo_log_get_index(1e20), 4);
    EXPECT_EQ(tavelo_log_get_index(-3), 4);
}

TEST_F(StoryTest, LogAddFormsAndWhatTheyStore) {
    start();
    sys_log_tables_init(10);
    tavelo_log_add(5, "alone");
    // The same key again adds a second line to entry 5 instead of a second entry. Of the run 1, 2,
    // 3, 4 the 3 lands in line_col3, and the closing 1 in line_halign.
    tavelo_log_add(5, "styled", "Bo", 4, 1, 2, 3, 4, 0, value_none, 1);
    tavelo_log_add(5, -7);  // neither a text nor a sound: nothing added
    tavelo_log_add(2, "older key");
    ASSERT_EQ(tavelo_log_count(), 2);
    EXPECT_EQ(tavelo_log_get_index(0), 2);  // entries stay sorted by key
    // Key 2 was added last but sorts before key 5, which moves key 5 to row 1.
    const int e5 = 1;
    EXPECT_EQ(line_cell(e5, 0, line_source), plat::Value("alone"));
    EXPECT_EQ(line_cell(e5, 0, line_name), plat::Value(""));
    EXPECT_EQ(line_cell(e5, 0, line_font), plat::Value(global.log_default_font));
    EXPECT_EQ(line_cell(e5, 0, line_shadow), plat::Value(value_none));
    EXPECT_EQ(line_cell(e5, 0, line_surf), plat::Value(-1));
    // The name and the text are joined by a backslash and the letter n, two characters, not by a
    // real line break.
    EXPECT_EQ(line_cell(e5, 1, line_source), plat::Value("Bo\\nstyled"));
    EXPECT_EQ(line_cell(e5, 1, line_col3), plat::Value(3));
    EXPECT_EQ(line_cell(e5, 1, line_halign), plat::Value(1));
    EXPECT_EQ(plat::grid_height(lines_of(e5)), 2);

    // A record that is neither still makes its entry; a voice alone gives one without lines.
    const int va = story::make_sound("va_only", 1);
    // Key 8 is new, unlike key 5 above, where the same record left the entry at two lines.
    tavelo_log_add(8, -7);
    tavelo_log_add(9, va);
    ASSERT_EQ(tavelo_log_count(), 4);
    EXPECT_EQ(plat::grid_height(lines_of(2)), 0);
    EXPECT_EQ(plat::grid_get(global.ds_log, voice_list, 2), plat::Value(""));
    EXPECT_EQ(plat::grid_height(lines_of(3)), 0);
    EXPECT_EQ(plat::grid_get(global.ds_log, voice_list, 3), plat::Value("va_only|"));
}

TEST_F(StoryTest, SpeakerMarkupComesFromTheLabelStyleMemory) {
    start();
    const int font = plat::font_add(plat::font_system_path("sans"), 16, "fnt_label");
    ASSERT_GT(font, 0);
    global.ds_style = plat::map_create();
    auto set = [](const std::string& k, plat::Value v) { plat::map_set(global.ds_style, k, v); };
    set("ds_label_Ann_font", font);
    set("ds_label_Ann_c1", colour_white);
    set("ds_label_Ann_c3", 255);
    set("ds_label_Ann_shadow", 0);
    set("ds_label_Ann_outline", value_none);
    // c2 and c4 are not set, so they repeat c1 and c3. Red is the low byte of a colour, which
    // makes 255 come out as #FF0000. A shadow of 0 is a real colour, black, and gets its tag,
    // while value_none gives no outline tag.
    EXPECT_EQ(sys_log_get_style("Ann"),
              "[font=fnt_label][color=#FFFFFF,#FFFFFF,#FF0000,#FF0000][shadow=#000000]Ann"
              "[/shadow][/color][/font]");
    EXPECT_EQ(sys_log_get_style("Cy"), "Cy");
}

TEST_F(StoryTest, LogClearFreesTheBacklogAndLiftsItsPause) {
    start();
    const int clip = story::make_sound("va_clear", 5);
    sys_log_tables_init(10);
    tavelo_log_add(0, "a");
    const int surf = plat::surface_create(8, 8);
    plat::grid_set(lines_of(0), line_surf, 0, surf);
    // This list is reachable only through the line's cell, so the count of 0 lists below holds
    // only if clearing frees what the cells refer to.
    plat::grid_set(lines_of(0), line_widths, 0, plat::list_create());
    const plat::Handle clips = plat::queue_create();
    plat::queue_enqueue(clips, clip);
    plat::grid_set(global.ds_log_queue, replay_clips, 0, clips);
    const int playing = plat::audio_play(clip, 0, false);
    global.log_visible = 1;
    global.log_alpha = 1;
    global.tavelo_pause = 1;

    tavelo_log_clear();
    EXPECT_EQ(global.ds_log, -1);
    EXPECT_EQ(global.ds_log_queue, -1);
    EXPECT_EQ(global.ds_log_button, -1);
    EXPECT_FALSE(plat::surface_exists(surf));
    EXPECT_FALSE(plat::queue_exists(clips));
    EXPECT_FALSE(plat::audio_exists(playing));
    EXPECT_EQ(plat::container_counts().lists, 0);
    EXPECT_EQ(global.tavelo_pause, 0);
    EXPECT_EQ(global.log_visible, 0);
    EXPECT_EQ(global.log_alpha, 0);
    EXPECT_EQ(global.log_max, 10);  // the limit stays for the next init
    EXPECT_EQ(tavelo_log_count(), 0);
}

}  // namespace
