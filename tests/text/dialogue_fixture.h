#pragma once
// A story of text-layer actions that is also drawn every frame (the typewriter types in the
// draw), with 0.25 s frames, a monospace font and the event current after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log_queue.h"
#include "engine/core/table_row.h"
#include "engine/tavelo.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "tests/core/story_fixture.h"

namespace dialogue_test {

// The story object, drawn at view (0, 0) every frame.
struct DrawnStory : Story {
    void on_draw() override { tavelo_object_draw(0, 0, 1, 0); }
};

struct Rgb {
    int r, g, b;
};
inline Rgb rgb(std::uint32_t p) {
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
}

class DialogueTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        plat::test::object<DrawnStory>("obj_drawn_story");
    }
    void TearDown() override {
        global.tavelo_renderlevel = renderlevel_full;
        StoryTest::TearDown();
    }
    // Starts a 640 x 360 room holding the drawn story whose events are the calls given, then
    // a long wait; runs `steps` steps.
    void play(std::vector<std::function<void()>> events, int steps) {
        Story::script = [events] {
            for (const auto& ev : events)
                if (tavelo_event()) ev();
            if (tavelo_event()) story::wait(1000);
        };
        plat::add_startup_hook(boot_config);
        h->room<DrawnStory>("rm_dialogue", 640, 360);
        h->start();
        e = h->first<DrawnStory>();
        ASSERT_NE(e, nullptr);
        global.text_speed = speed;
        run(steps);
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            run_to(story::step + 1);
            event_after.push_back(e->event_current);
        }
    }
    // The player's continue input (the engine's own) before each of the steps given.
    static void continue_at(std::vector<int> steps) {
        Story::input = [steps] {
            for (int s : steps)
                if (story::step + 1 == s) tavelo_continue();
        };
    }
    // The step (counted from 1) at whose end the event had moved past `event`, or -1.
    int left_at(int event) const {
        for (size_t i = 0; i < event_after.size(); ++i)
            if (event_after[i] > event) return static_cast<int>(i) + 1;
        return -1;
    }
    TableRow row(plat::Handle table, const std::string& id) const {
        return {table, plat::grid_find_row(table, ent_id, plat::Value(id))};
    }
    TableRow text(const std::string& id) const { return row(e->ds_text, id); }
    static int mono() {
        const int f = plat::font_find("t_mono");
        return f > 0 ? f : plat::font_add(plat::font_system_path("mono"), 16, "t_mono");
    }
    // Values of the staged log records, by record.
    static std::vector<std::vector<plat::Value>> staged() {
        std::vector<std::vector<plat::Value>> out;
        const plat::Handle q = sys_queue_table("log");
        if (q < 0) return out;
        for (int r = 0; r < plat::grid_height(q); ++r) {
            std::vector<plat::Value> rec;
            for (int c = 0; c < plat::grid_width(q); ++c) rec.push_back(plat::grid_get(q, c, r));
            out.push_back(rec);
        }
        return out;
    }
    Rgb at(int x, int y) const { return rgb(h->pixel(x, y)); }

    // Typing speed set once the configuration is in place (0: every line types at once).
    double speed = 25;
    DrawnStory* e = nullptr;
    std::vector<int> event_after;
};

}  // namespace dialogue_test
