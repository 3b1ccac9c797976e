// The pending log queue and the backlog store it commits into.
#include "platform/draw.h"
#include "platform/font.h"
#include "tests/core/story_fixture.h"

namespace {

using story::line;
using story::wait;

plat::Handle lines_of(int entry) { return plat::grid_get(global.ds_log, entry_lines, entry).as_int(); }
plat::Value line_cell(int entry, int l, int col) { return plat::grid_get(lines_of(entry), col, l); }

// Stages a style-only record for the speaker, as a text modify does when its change ends.
void restyle(const std::string& speaker, int colour) {
    if (sys_action_init() != action_start) return;
    sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, value_none, speaker, 3, colour, colour,
                      colour, colour, 255, value_none, 2);
    sys_action_term();
}

// Stages a voice record, as the voice action does on its start step.
void voice(int snd) {
    if (sys_action_init() != action_start) return;
    sys_queue_enqueue("log", tavelo_log_get_index(-1) + 1, snd, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    sys_action_term();
}

TEST_F(StoryTest, QueueWidensToTheLongestRecordAndShortOnesReadZero) {
    start();
    EXPECT_EQ(sys_queue_empty("log"), 1);
    sys_queue_submit("log");  // never staged into: nothing happens
    sys_queue_enqueue("log", 1, "a", "b");
    sys_queue_enqueue("log", 1, "c", "d", 4, 5, 6, 7, 8, 9, 10, 11);
    const plat::Handle q = sys_queue_table("log");
    EXPECT_EQ(plat::grid_width(q), 11);
    EXPECT_EQ(plat::grid_height(q), 2);
    EXPECT_EQ(plat::grid_get(q, record_col1, 0), plat::Value(0));
    EXPECT_EQ(sys_queue_empty("log"), 0);
    sys_queue_destroy("log");
    EXPECT_FALSE(plat::grid_exists(q));
    EXPECT_EQ(sys_queue_empty("log"), 1);
}

TEST_F(StoryTest, EachEventLeftBecomesOneEntry) {
    const int va = story::make_sound("va_ann_1", 1);
    Story::script = [va] {
        if (tavelo_event()) {
            line("It was late.");
            line("Hello.", "Ann");
            voice(va);
        }
        if (tavelo_event()) line("Bye.", "Ann");
        if (tavelo_event()) wait(100);
    };
    continue_before({2, 4});
    start();
    tavelo_log_init(50);
    run_to(1);
    EXPECT_EQ(tavelo_log_count(), 0);  // staged, not yet committed
    run_to(4);
    ASSERT_EQ(tavelo_log_count(), 2);
    EXPECT_EQ(tavelo_log_get_index(0), 0);
    EXPECT_EQ(tavelo_log_get_index(-1), 1);
    ASSERT_EQ(plat::grid_height(lines_of(0)), 2);
    EXPECT_EQ(line_cell(0, 0, line_source), plat::Value("\\nIt was late."));
    EXPECT_EQ(line_cell(0, 1, line_source), plat::Value("Ann\\nHello."));
    EXPECT_EQ(line_cell(0, 1, line_name), plat::Value("Ann"));
    EXPECT_EQ(plat::grid_get(global.ds_log, voice_list, 0), plat::Value("va_ann_1|"));
    EXPECT_EQ(plat::grid_get(global.ds_log, voice_list, 1), plat::Value(""));
    EXPECT_EQ(sys_queue_empty("log"), 1);
}

TEST_F(StoryTest, RestyleReachesTheNewestLineOfTheSpeakerInTheSameEventOnly) {
    Story::script = [] {
        if (tavelo_event()) {
            line("one", "Ann");
            line("two", "Ann");
            restyle("Ann", 65280);
        }
        if (tavelo_event()) restyle("Ann", 255);
        if (tavelo_event()) wait(100);
    };
    continue_before({2});
    start();
    tavelo_log_init(50);
    run_to(3);
    ASSERT_EQ(tavelo_log_count(), 1);
    EXPECT_EQ(line_cell(0, 0, line_col1), plat::Value(colour_white));
    EXPECT_EQ(line_cell(0, 1, line_col1), plat::Value(65280));
    EXPECT_EQ(line_cell(0, 1, line_col4), plat::Value(65280));
    EXPECT_EQ(line_cell(0, 1, line_shadow), plat::Value(255));
    EXPECT_EQ(line_cell(0, 1, line_halign), plat::Value(2));
    EXPECT_EQ(line_cell(0, 1, line_font), plat::Value(1));  // the font is never restyled
}

TEST_F(StoryTest, BacklogLimitDropsTheOldestAndKeysKeepGrowing) {
    start();
    tavelo_log_add(0, "never");  // no limit yet: nothing is stored, nothing made
    EXPECT_EQ(tavelo_log_get_index(-1), -1);
    tavelo_log_init(3);
    for (int k = 0; k < 3; ++k) tavelo_log_add(tavelo_log_get_index(-1) + 1, "line");
    const plat::Handle oldest = lines_of(0);
    for (int k = 0; k < 2; ++k) tavelo_log_add(tavelo_log_get_index(-1) + 1, "line");
    EXPECT_FALSE(plat::grid_exists(oldest));  // removed with its entry
    EXPECT_EQ(tavelo_log_count(), 3);
    EXPECT_EQ(tavelo_log_get_index(0), 2);
    EXPECT_EQ(tavelo_log_get_index(7), 4);  // past the end: the newest
    EXPECT_EQ(tavelo_log_get_index(1e20), 4);
    EXPECT_EQ(tavelo_log_get_index(-3), 4);
}

TEST_F(StoryTest, LogAddFormsAndWhatTheyStore) {
    start();
    tavelo_log_init(10);
    tavelo_log_add(5, "alone");
    tavelo_log_add(5, "styled", "Bo", 4, 1, 2, 3, 4, 0, value_none, 1);
    tavelo_log_add(5, -7);  // neither a text nor a sound: nothing added
    tavelo_log_add(2, "older key");
    ASSERT_EQ(tavelo_log_count(), 2);
    EXPECT_EQ(tavelo_log_get_index(0), 2);  // entries stay sorted by key
    const int e5 = 1;
    EXPECT_EQ(line_cell(e5, 0, line_source), plat::Value("alone"));
    EXPECT_EQ(line_cell(e5, 0, line_name), plat::Value(""));
    EXPECT_EQ(line_cell(e5, 0, line_font), plat::Value(global.log_default_font));
    EXPECT_EQ(line_cell(e5, 0, line_shadow), plat::Value(value_none));
    EXPECT_EQ(line_cell(e5, 0, line_surf), plat::Value(-1));
    EXPECT_EQ(line_cell(e5, 1, line_source), plat::Value("Bo\\nstyled"));
    EXPECT_EQ(line_cell(e5, 1, line_col3), plat::Value(3));
    EXPECT_EQ(line_cell(e5, 1, line_halign), plat::Value(1));
    EXPECT_EQ(plat::grid_height(lines_of(e5)), 2);

    // A record that is neither still makes its entry; a voice alone gives one without lines.
    const int va = story::make_sound("va_only", 1);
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
    EXPECT_EQ(sys_log_get_style("Ann"),
              "[font=fnt_label][color=#FFFFFF,#FFFFFF,#FF0000,#FF0000][shadow=#000000]Ann"
              "[/shadow][/color][/font]");
    EXPECT_EQ(sys_log_get_style("Cy"), "Cy");
}

TEST_F(StoryTest, LogClearFreesTheBacklogAndLiftsItsPause) {
    start();
    const int clip = story::make_sound("va_clear", 5);
    tavelo_log_init(10);
    tavelo_log_add(0, "a");
    const int surf = plat::surface_create(8, 8);
    plat::grid_set(lines_of(0), line_surf, 0, surf);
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

struct Backlog : LogObject {
    void on_create() override { tavelo_log_init(50); }
};

TEST_F(StoryTest, LogInitGivesTheBacklogObjectItsState) {
    plat::test::object<Backlog>("obj_backlog");
    start();
    auto* b = plat::instance_create<Backlog>(0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->has_variable("log_touch_active"));
    EXPECT_EQ(b->get_variable("log_current"), plat::Value(-1));
    EXPECT_EQ(b->log_touch_friction, 0.5);
    EXPECT_EQ(global.log_max, 50);
    EXPECT_EQ(plat::grid_width(global.ds_log_button), width_log_button);
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_row, 0), plat::Value(-1));

    // A second init replaces the tables and releases the earlier ones with their entries.
    tavelo_log_add(0, "a");
    const plat::Handle old = global.ds_log;
    const plat::Handle old_lines = plat::grid_get(old, entry_lines, 0).as_int();
    const int grids = plat::container_counts().grids;
    tavelo_log_init(50);
    EXPECT_FALSE(plat::grid_exists(old));
    EXPECT_FALSE(plat::grid_exists(old_lines));
    EXPECT_EQ(plat::container_counts().grids, grids - 1);
    EXPECT_EQ(tavelo_log_count(), 0);
}

}  // namespace
