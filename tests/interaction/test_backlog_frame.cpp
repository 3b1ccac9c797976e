// The backlog's frame and controls: opening and closing with the engine pause, the selection by
// keys and wheel, touch drags, and the replay's queue.
#include "platform/audio.h"
#include "tests/interaction/backlog_fixture.h"

namespace backlog_test {
namespace {

TEST_F(BacklogTest, OpensInTenFramesAndClosesInFiveWithTheEnginePause) {
    add("a");
    h->run(1);
    press("L");
    h->run(1);
    EXPECT_EQ(global.log_visible, 1);
    EXPECT_EQ(global.tavelo_pause, 1);  // set when opening starts
    EXPECT_NEAR(global.log_alpha, 0.1, 1e-9);
    press("L");  // toggling during the fade does nothing
    h->run(8);
    EXPECT_EQ(global.log_visible, 1);
    EXPECT_LT(global.log_alpha, 1);
    h->run(1);
    EXPECT_EQ(global.log_alpha, 1);

    press("L");
    h->run(1);
    EXPECT_EQ(global.log_visible, 0);
    EXPECT_EQ(global.tavelo_pause, 0);  // lifted when closing starts
    press("L");
    h->run(3);
    EXPECT_GT(global.log_alpha, 0);
    EXPECT_EQ(global.log_visible, 0);
    h->run(1);
    EXPECT_EQ(global.log_alpha, 0);
    // The close reset: no selection, no cached line.
    EXPECT_EQ(l->log_event, -1);
    EXPECT_EQ(line_cell(0, line_surf), plat::Value(-1));
}

TEST_F(BacklogTest, RefusesToOpenWhilePausedOrUnderTheConsole) {
    h->run(1);
    global.tavelo_pause = 1;
    press("L");
    h->run(2);
    EXPECT_EQ(global.log_visible, 0);
    EXPECT_EQ(global.log_alpha, 0);

    global.tavelo_pause = 0;
    global.cmd_visible = 1;
    press("L");
    h->run(2);
    EXPECT_EQ(global.log_visible, 0);

    // The console opening over the shown backlog hides it and lifts the pause.
    global.cmd_visible = 0;
    open();
    global.cmd_visible = 1;
    h->run(1);
    EXPECT_EQ(global.log_visible, 0);
    EXPECT_EQ(global.tavelo_pause, 0);
    h->run(5);
    EXPECT_EQ(global.log_alpha, 0);
}

TEST_F(BacklogTest, KeysAndWheelMoveTheSelectionWithinTheItems) {
    for (int i = 0; i < 5; ++i) add("line " + std::to_string(i));
    h->run(1);
    press("UP");  // ignored while hidden
    h->run(1);
    open();
    EXPECT_EQ(l->log_count, 4);  // items 0 (newest) to 4
    EXPECT_EQ(l->log_current, 0);
    EXPECT_EQ(l->log_event, 4);

    struct Step {
        const char* input;
        int current;
    };
    const Step steps[] = {{"key_press UP", 1},   {"wheel up", 2},       {"key_press UP", 3},
                          {"key_press UP", 4},   {"key_press UP", 4},   {"wheel down", 3},
                          {"key_press DOWN", 2}, {"key_press END", 0},  {"key_press DOWN", 0},
                          {"key_press HOME", 4}};
    for (const Step& s : steps) {
        h->input_next(s.input);
        h->run(1);
        EXPECT_EQ(l->log_current, s.current) << s.input;
        EXPECT_EQ(l->log_event, 4 - s.current) << s.input;  // the entry holding it
    }
}

TEST_F(BacklogTest, AnEmptyBacklogSelectsNothing) {
    h->run(1);
    open();
    EXPECT_EQ(l->log_count, -1);
    for (const char* k : {"UP", "DOWN", "SPACE"}) {
        press(k);
        h->run(1);
        EXPECT_EQ(l->log_current, 0);
        EXPECT_EQ(l->log_event, -1);
    }
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_clips, 0), plat::Value(-1));
}

TEST_F(BacklogTest, ASelectionOutOfViewScrollsIntoIt) {
    for (int i = 0; i < 30; ++i) add("line " + std::to_string(i));
    h->run(1);
    open();
    EXPECT_EQ(l->log_y, 0);
    EXPECT_GT(plat::grid_get(global.ds_log, entry_lines, 29).as_int(), 0);
    EXPECT_GT(line_cell(29, line_surf).as_int(), 0);  // the newest line is on screen

    l->log_current = 25;  // far above the top edge
    h->run(60);
    EXPECT_LT(l->log_y, -720);
    EXPECT_NEAR(l->log_ycurrent, l->log_y, 1);
    EXPECT_EQ(l->log_event, 4);
    EXPECT_GT(line_cell(4, line_surf).as_int(), 0);     // laid out on screen
    EXPECT_EQ(line_cell(29, line_surf), plat::Value(-1));  // scrolled away: freed
}

TEST_F(BacklogTest, ContentShorterThanTheOverlayDoesNotScroll) {
    add("a");
    add("b");
    h->run(1);
    open();
    l->log_y = -300;
    h->run(1);
    EXPECT_EQ(l->log_y, 0);
}

TEST_F(BacklogTest, ATouchDragScrollsAndGlides) {
    for (int i = 0; i < 30; ++i) add("line " + std::to_string(i));
    h->run(1);
    open();
    // A press without movement starts no drag.
    h->input_next("pointer_move 640 200");
    h->run(1);
    h->input_next("pointer_down left");
    h->run(3);
    EXPECT_EQ(l->log_touch_active, 0);
    EXPECT_EQ(l->log_y, 0);

    // Dragging down follows the finger toward older entries.
    for (int y = 220; y <= 400; y += 20) {
        h->input_next("pointer_move 640 " + std::to_string(y));
        h->run(1);
    }
    EXPECT_EQ(l->log_touch_active, 1);
    const double held = l->log_y;
    EXPECT_LT(held, -100);
    h->input_next("pointer_up left");
    h->run(1);
    const double released = l->log_y;
    h->run(10);
    EXPECT_LT(l->log_y, released);  // it glides on
    const double glided = l->log_y;
    h->run(60);
    EXPECT_NEAR(l->log_y, glided, 60);  // and comes to rest
    EXPECT_GT(l->log_current, 0);       // the topmost line on screen is selected

    // A key stops the glide.
    press("UP");
    h->run(1);
    EXPECT_EQ(l->log_touch_active, 0);
}

TEST_F(BacklogTest, NoDragWhileALogButtonIsPressed) {
    for (int i = 0; i < 30; ++i) add("line " + std::to_string(i));
    h->run(1);
    open();
    h->input_next("pointer_move 640 200");
    h->run(1);
    l->button_select = "close";
    h->input_next("pointer_down left");
    h->run(1);
    for (int y = 220; y <= 400; y += 20) {
        h->input_next("pointer_move 640 " + std::to_string(y));
        h->run(1);
    }
    EXPECT_EQ(l->log_touch_active, 0);
    EXPECT_EQ(l->log_y, 0);
}

// The replay's queue holds the entry's clips in order, skipping names that are empty or name
// no sound; closing stops the clip and clears the replay.
TEST_F(BacklogTest, ReplayQueuesTheClipsThatExistAndStopsOnClose) {
    std::vector<float> silence(8000, 0.0f);
    const int a = plat::sound_add_samples(silence.data(), 8000, 1, 8000, "t_log_voice_a");
    const int b = plat::sound_add_samples(silence.data(), 8000, 1, 8000, "t_log_voice_b");
    tavelo_log_add(0, "with voices");
    plat::grid_set(global.ds_log, voice_list, 0, "t_log_voice_a|ghost||t_log_voice_b|");
    add("no voice");
    h->run(1);
    open();
    press("SPACE");  // the newest entry has no voice
    h->run(1);
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_clips, 0), plat::Value(-1));

    press("UP");
    h->run(1);
    press("SPACE");
    h->run(1);
    const plat::Handle q = plat::grid_get(global.ds_log_queue, replay_clips, 0).as_int();
    ASSERT_TRUE(plat::queue_exists(q));
    EXPECT_EQ(plat::queue_size(q), 2);
    EXPECT_EQ(plat::queue_head(q), plat::Value(a));
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_row, 0), plat::Value(0));
    EXPECT_TRUE(plat::audio_is_playing(a));
    h->run(5);
    EXPECT_NEAR(plat::audio_get_position(a), 6.0 / 60, 1e-9);  // the replay's own clock

    press("L");
    h->run(1);
    EXPECT_FALSE(plat::audio_is_playing(a));
    EXPECT_FALSE(plat::audio_is_playing(b));
    EXPECT_EQ(plat::audio_get_position(a), 0);
    EXPECT_EQ(plat::grid_get(global.ds_log_queue, replay_row, 0), plat::Value(-1));
    EXPECT_FALSE(plat::queue_exists(q));
}

}  // namespace
}  // namespace backlog_test
