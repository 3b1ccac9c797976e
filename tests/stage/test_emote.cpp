// Emotes, driven as a story with 0.25 s frames at a sprite animation rate of 1 frame per step:
// each create in its own event, the draw read back from a display-sized surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/table_row.h"
#include "engine/stage/renderers.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "tests/core/story_fixture.h"

namespace {

using plat::Value;

// A strip of `frames` 10x10 frames; frame n is red 20 + 20 n, opaque; origin (xorig, yorig).
// With `green`, every frame is pure green instead.
int strip(int frames, int xorig = 0, int yorig = 0, bool green = false) {
    // The buffer starts out zeroed, so blue, and whichever of red and green is not written below,
    // stays 0.
    std::vector<std::uint8_t> px(size_t(frames) * 10 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < frames * 10; ++x) {
            // Frames lie side by side in one image that is frames * 10 pixels wide, with four
            // bytes to a pixel. With 2 frames, x 12 and y 1 give byte (20 + 12) * 4 = 128, which
            // is in frame 1.
            std::uint8_t* p = &px[(size_t(y) * frames * 10 + x) * 4];
            if (green)
                p[1] = 255;
            else
                p[0] = std::uint8_t(20 + 20 * (x / 10));
            p[3] = 255;
        }
    return plat::sprite_add_from_pixels(px.data(), frames * 10, 10, frames, xorig, yorig);
}
// The frame whose red the pixel shows, or -1 for background.
int frame_of(std::uint32_t p) {
    const int r = int(p & 0xFF);
    // Adding 10 before the division rounds to the nearest frame: reds 50 to 69 read as frame 2. A
    // green strip has red 0, so it reads as background here.
    return r == 0 ? -1 : (r - 20 + 10) / 20;
}

class Emote : public StoryTest {
protected:
    // The script keeps its own copy of the events and runs again in each step, so a create is
    // called until its event is left. The tests' lambdas capture the sprite by reference, which
    // lets a test make its strip after this call, as long as that happens before the first step.
    void play(std::vector<std::function<void()>> events) {
        Story::script = [events] {
            sys_engine()->room_image_rate = 1;
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            // This last event holds the story once the emotes are done, so event_current can rise
            // past the last emote's index and left_at can report it.
            if (tavelo_event()) story::wait(1000);
        };
        e = start();
        ASSERT_NE(e, nullptr);
        surf = plat::surface_create(int(global.display_width), int(global.display_height));
    }
    // Entry i of event_after is the event current at the end of step i + 1. Calling run_to
    // directly in a test would put that count out.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    int left_at(int event) const {
        // Recorded events 0, 0, 1 give left_at(0) = 3. Comparing with > also counts an event that
        // was jumped over; -1 means the event has not been left yet.
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        global.tavelo_pause = 0;
        StoryTest::TearDown();
    }
    void draw(int level = renderlevel_full) {
        global.tavelo_renderlevel = level;
        plat::surface_set_target(surf);
        // Opaque black removes the previous draw and gives the background a red of 0, which
        // frame_of reports as -1.
        plat::draw_clear_alpha(0, 1);
        plat::with_instance(e, [] { tavelo_object_draw(0, 0, 1, 0); });
        plat::surface_reset_target();
    }
    std::uint32_t at(int x, int y) const { return plat::surface_getpixel(surf, x, y); }
    int rows() const { return plat::grid_height(e->ds_emote); }
    TableRow row(const std::string& id) const {
        return {e->ds_emote, plat::grid_find_row(e->ds_emote, ent_id, Value(id))};
    }

    Story* e = nullptr;
    int surf = -1;
    std::vector<int> event_after;
};

TEST_F(Emote, AOneFrameEmoteEndsInItsStartStepUnseen) {
    int spr = -1;
    play({[&] { tavelo_emote_create("one", spr, 100, 50, 0, 1); }});
    spr = strip(1);
    // The position moves from 0 to 1 in the start step. That is past the last frame, 0, so the row
    // is gone before a draw could show it.
    step();
    EXPECT_EQ(left_at(0), 1);
    EXPECT_EQ(rows(), 0);
    draw();
    EXPECT_EQ(frame_of(at(105, 55)), -1);
}

TEST_F(Emote, AnEmotePlaysEachFrameAtItsSpeedThenGoes) {
    int spr = -1;
    play({[&] { tavelo_emote_create("e", spr, 100, 50, 0, 0.5); }});
    spr = strip(8);
    std::vector<int> drawn;
    std::vector<double> positions;
    // The position is 0.5 after step 1 and 7 after step 14, when the last frame shows. Step 15
    // would reach 7.5, past 7, so the emote ends there, and frame 7 is seen once where frames 1 to
    // 6 are seen twice. The limit of 20 stops the loop if the emote fails to end.
    for (int i = 0; i < 20 && left_at(0) < 0; ++i) {
        step();
        // The last step has removed the row, so there is no position left to read.
        if (rows() == 0) break;
        positions.push_back(row("e").num(ent_emote_frame));
        draw();
        drawn.push_back(frame_of(at(105, 55)));
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7}));
    EXPECT_EQ(positions.front(), 0.5);
    EXPECT_EQ(positions.back(), 7);
    EXPECT_EQ(left_at(0), 15);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Emote, TheContinueInputEndsAPlayingEmoteInThatStep) {
    // Also at speed 0, which alone never ends: the emote holds its first frame until then; and
    // a pause holds the position.
    int spr = -1;
    play({[&] { tavelo_emote_create("a", spr, 100, 50, 0, 1); },
          [&] { tavelo_emote_create("b", spr, 100, 50, 0, 0); }});
    spr = strip(8);
    step(2);
    EXPECT_EQ(row("a").num(ent_emote_frame), 2);
    global.tavelo_pause = 1;
    step();
    EXPECT_EQ(row("a").num(ent_emote_frame), 2);
    global.tavelo_pause = 0;
    // The input is arranged for the coming step, so this call has to stand before step().
    continue_before({story::step + 1});
    step();
    EXPECT_EQ(left_at(0), 4);
    EXPECT_EQ(rows(), 0);  // "b" starts in the next step
    step(3);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row("b").num(ent_emote_frame), 0);
    draw();
    EXPECT_EQ(frame_of(at(105, 55)), 0);
    continue_before({story::step + 1});
    step();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(left_at(1), int(event_after.size()));
}

TEST_F(Emote, TwoEmotesOfOneIdBothPlayOutAndTheEventGoesOn) {
    // Both creates work on the first row of the id until it is gone; the one that completed
    // leaves the second row to the other.
    int spr = -1;
    play({[&] {
        tavelo_emote_create("x", spr, 100, 50, 0, 1);
        tavelo_emote_create("x", spr, 200, 50, 0, 1);
    }});
    spr = strip(4);
    // The first create adds row 0 and moves it to 1; the second adds row 1 but moves row 0 on to
    // 2.
    step();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(plat::grid_get(e->ds_emote, ent_emote_frame, 0).num(), 2);
    EXPECT_EQ(plat::grid_get(e->ds_emote, ent_emote_frame, 1).num(), 0);
    // The first create takes the row to 3, its last frame, and the second takes it past that.
    step();  // the second create ends the first row
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row("x").num(ent_x), 200);
    EXPECT_EQ(row("x").num(ent_emote_frame), 0);
    step(3);
    EXPECT_EQ(row("x").num(ent_emote_frame), 3);  // at the rate of one create only
    step();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(left_at(0), 6);
}

TEST_F(Emote, TheCreatesWriteTheirValuesAndTheNearerEmoteDrawsOver) {
    int spr = -1, other = -1;
    play({[&] {
        // At speed 0.01 both emotes stay on frame 0 while the test reads them.
        tavelo_emote_create("far", spr, 100, 50, 10, 0.01);
        tavelo_emote_create_ext("near", other, -1, -2, 104, 60, -10, 2, 3, 0, colour_white,
                                colour_white, colour_white, colour_white, 0.5, 0.01);
    }});
    spr = strip(2, 3, 4);
    other = strip(2, 0, 0, true);
    step();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(plat::grid_get(e->ds_emote, ent_id, 0), Value("far"));  // z 10 first
    const TableRow far = row("far"), near = row("near");
    EXPECT_EQ(far.num(ent_xorig), 3);
    EXPECT_EQ(far.num(ent_yorig), 4);
    EXPECT_EQ(far.num(ent_xscale), 1);
    EXPECT_EQ(far.num(ent_yscale), 1);
    EXPECT_EQ(far.num(ent_rot), 0);
    for (int c = ent_col1; c <= ent_col4; ++c) EXPECT_EQ(far.num(c), colour_white);
    EXPECT_EQ(far.num(ent_alpha), 1);
    EXPECT_EQ(far.num(emote_last_frame), 1);
    // The origin arguments -1 and -2 are resolved against the 10x10 frame: half the width is 5,
    // the full height is 10.
    EXPECT_EQ(near.num(ent_xorig), 5);
    EXPECT_EQ(near.num(ent_yorig), 10);
    EXPECT_EQ(near.num(ent_xscale), 2);
    EXPECT_EQ(near.num(ent_alpha), 0.5);
    draw();
    // "near" (green) covers (94..114, 30..60) at half alpha over "far" (red 20) at
    // (97..107, 46..56).
    const std::uint32_t p = at(100, 50);
    // Half of red 20 leaves 10 and half of green 255 adds about 128. With the order reversed, the
    // opaque "far" would leave plain red 20.
    EXPECT_NEAR(int(p & 0xFF), 10, 2);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 128, 2);
    // The origin is scaled before it is taken off: 104 - 5 * 2 = 94 and 60 - 10 * 3 = 30.
    EXPECT_EQ(near.num(ent_drawn_x), 94);
    EXPECT_EQ(near.num(ent_drawn_y), 30);
    EXPECT_EQ(near.num(ent_drawn_xscale), 2);
    EXPECT_EQ(far.num(ent_drawn_x), 97);
}

TEST_F(Emote, AtRestAnEmoteLandsAtItsPositionWhateverItsDepthAndAtEveryLevel) {
    int spr = -1;
    play({[&] {
        for (auto [id, z] : {std::pair{"a", -50}, {"b", 0}, {"c", 200}})
            tavelo_emote_create_ext(id, spr, 0, 0, 100, 50, z, 1, 1, 0, colour_white,
                                    colour_white, colour_white, colour_white, 1, 0.01);
    }});
    spr = strip(2);
    step();
    draw();
    for (const char* id : {"a", "b", "c"}) {
        EXPECT_EQ(row(id).num(ent_drawn_x), 100) << id;
        EXPECT_EQ(row(id).num(ent_drawn_y), 50) << id;
    }
    // The block takes in the 10x10 emote and 10 pixels on each side, so a shift or a stray pixel
    // would show in the comparison below. It is read before the next draw, which clears the
    // surface.
    const std::vector<std::uint8_t> full = plat::surface_read_pixels(surf, 90, 40, 30, 30);
    EXPECT_EQ(frame_of(at(100, 50)), 0);
    EXPECT_EQ(frame_of(at(109, 59)), 0);
    EXPECT_EQ(frame_of(at(110, 50)), -1);
    EXPECT_EQ(frame_of(at(99, 50)), -1);
    draw(renderlevel_legacy);
    EXPECT_EQ(plat::surface_read_pixels(surf, 90, 40, 30, 30), full);
}

}  // namespace
