// The pending log queue and its commit into the backlog store.
#include "platform/draw.h"
#include "platform/font.h"
#include "tests/core/story_fixture.h"

namespace {

using story::line;
using story::wait;

// The lines of an entry sit in a grid of their own, whose handle is the entry_lines cell in that
// entry's row of global.ds_log.
plat::Handle lines_of(int entry) { return plat::grid_get(global.ds_log, entry_lines, entry).as_int(); }
// Takes the row before the column, while grid_get takes the column first, so l and col swap places
// in the call.
plat::Value line_cell(int entry, int l, int col) { return plat::grid_get(lines_of(entry), col, l); }

// Stages a style-only record for the speaker, as a text modify does when its change ends.
void restyle(const std::string& speaker, int colour) {
    // Without this check, later steps of the same event would stage the record again.
    if (sys_action_init() != action_start) return;
    // The target entry is one past the newest committed one. Nothing is committed while the event
    // runs, so records staged in the same event share that number. value_none in place of a text
    // makes the record style-only.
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
    // The second record passes 11 values after the queue name and the first only 3, so the table
    // takes its width from the second.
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
    sys_log_tables_init(50);
    run_to(1);
    EXPECT_EQ(tavelo_log_count(), 0);  // staged, not yet committed
    // The continues before steps 2 and 4 end events 0 and 1, which gives two entries. Event 2 only
    // waits and stages nothing.
    run_to(4);
    ASSERT_EQ(tavelo_log_count(), 2);
    EXPECT_EQ(tavelo_log_get_index(0), 0);
    EXPECT_EQ(tavelo_log_get_index(-1), 1);
    ASSERT_EQ(plat::grid_height(lines_of(0)), 2);
    // A line without a speaker keeps the separator, so its source starts with a backslash and an n
    // as two characters.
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
        // Ann has no line in this event, so the 255 must neither reach her line in event 0 nor
        // make an entry: the count stays 1 and line_col1 stays 65280.
        if (tavelo_event()) restyle("Ann", 255);
        if (tavelo_event()) wait(100);
    };
    continue_before({2});
    start();
    sys_log_tables_init(50);
    run_to(3);
    ASSERT_EQ(tavelo_log_count(), 1);
    EXPECT_EQ(line_cell(0, 0, line_col1), plat::Value(colour_white));
    EXPECT_EQ(line_cell(0, 1, line_col1), plat::Value(65280));
    EXPECT_EQ(line_cell(0, 1, line_col4), plat::Value(65280));
    EXPECT_EQ(line_cell(0, 1, line_shadow), plat::Value(255));
    EXPECT_EQ(line_cell(0, 1, line_halign), plat::Value(2));
    EXPECT_EQ(line_cell(0, 1, line_font), plat::Value(1));  // the font is never restyled
}

}  // namespace
