// Lines a skip passes are laid out only when something reads them: a story of lines in several
// speakers, fonts, colours and line heights, passed by a jump, leaves the same text rows, style
// memory and frames as laying every line out at once, and what reads a line during the pass
// (the width of its surface) sees it laid out.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/jumps.h"
#include "engine/core/queries.h"
#include "engine/text/layout.h"
#include "tests/text/dialogue_fixture.h"

namespace {

using namespace dialogue_test;
using plat::Value;

struct Outcome {
    std::vector<std::string> cells;  // every cell of every text row, surfaces by their size
    std::string style;               // the style memory
    std::vector<std::uint64_t> frames;
    double width_seen = -1;  // the width of a line read in the middle of the pass
};

std::uint64_t hash_of(const std::vector<std::uint8_t>& px) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : px) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::string surface_text(const Value& v) {
    if (!v.is_number() || v.num() <= 0 || !plat::surface_exists(v.as_int())) return "none";
    return std::to_string(plat::surface_get_width(v.as_int())) + "x" +
           std::to_string(plat::surface_get_height(v.as_int()));
}

std::string list_text(const Value& v) {
    if (!v.is_number() || !plat::list_exists(v.as_int())) return "none";
    std::string out;
    for (int i = 0; i < plat::list_size(v.as_int()); ++i)
        out += plat::list_get(v.as_int(), i).to_text() + ",";
    return out;
}

class DeferredLayout : public DialogueTest {
protected:
    void TearDown() override {
        sys_text_layout_defer(true);
        global.text_lineheight = Config{}.text_lineheight;
        DialogueTest::TearDown();
    }

    Outcome play_through(bool defer) {
        sys_text_layout_defer(defer);
        Outcome out;
        const int big = plat::font_add(plat::font_system_path("sans"), 30, "t_big");
        EXPECT_GT(big, 0) << "no sans font";
        const int m = mono();
        auto line = [](const char* id, const char* text, const Value& font, const Value& col) {
            tavelo_text_replace(id, -1, text, font, col, 0.3);
        };
        std::vector<std::function<void()>> events = {
            [m] {
                tavelo_text_create("txt", "Amy", "Hello there.", 10, 10, 0, 300, m, colour_white,
                                   value_none, 0);
                tavelo_text_create("aside", "Bob", "Psst.", 10, 200, 0, 200, m, 0x00FFFF,
                                   value_none, 0);
            },
            [&] { line("txt", "Bob||A [font=t_big]big[/font] word and a long tail that wraps.", m, 0xFF00FF); },
            [&] { line("txt", "Amy||Back to me, in the colour I had.", -2, -2); },
            [&] {
                tavelo_set_lineheight(1.7);
                line("txt", "Taller lines now, [color=#0F0]green[/color] and wrapped once more or so.", -1, -1);
                line("aside", "Bob||Still here.", -1, 0x0000FF);
            },
            [&, this] {
                tavelo_set_lineheight(1);
                line("txt", "Cara||Read in the pass.", m, colour_white);
                tavelo_text_replace("txt", -1, "Cara||Read in the pass.", m, colour_white, 0.3);
                // The table as a story gets it, read at once.
                const Value t = tavelo_get_structure("txt", tavelo_type_text);
                const Value r = tavelo_get_index("txt", tavelo_type_text);
                out.width_seen = plat::grid_get(t.as_int(), ent_width, r.as_int()).num();
            },
            [&] { line("txt", "Amy||The last line, typed out after the jump.", -2, -2); },
        };
        speed = 25;
        play(events, 2);
        if (HasFatalFailure() || big <= 0) return out;
        plat::with_instance(e, [] { tavelo_goto(5); });
        const int app = plat::application_surface();
        for (int f = 0; f < 12; ++f) {
            run(1);
            out.frames.push_back(hash_of(plat::surface_read_pixels(
                app, 0, 0, plat::surface_get_width(app), plat::surface_get_height(app))));
        }
        EXPECT_EQ(e->event_current, 5);
        const plat::Handle t = e->ds_text;
        for (int r = 0; r < plat::grid_height(t); ++r)
            for (int c = 0; c < plat::grid_width(t); ++c) {
                const Value& v = plat::grid_get(t, c, r);
                // The fade source of a line passed unseen is blank and drawn at alpha 0 until
                // the next replace: whether it is kept is no part of what is shown.
                if (c == ent_fade_surf) continue;
                out.cells.push_back(std::to_string(r) + "/" + std::to_string(c) + "=" +
                                    (c == text_surf ? surface_text(v)
                                     : c == text_line_widths ? list_text(v)
                                                              : v.to_text()));
            }
        out.style = plat::map_write(global.ds_style);
        return out;
    }
};

TEST_F(DeferredLayout, APassedLineLaidOutWhenReadLeavesWhatLayingItOutAtOnceLeaves) {
    const Outcome at_once = play_through(false);
    ASSERT_FALSE(HasFatalFailure());
    TearDown();
    SetUp();
    event_after.clear();
    const Outcome deferred = play_through(true);
    ASSERT_FALSE(at_once.cells.empty());
    EXPECT_EQ(deferred.cells, at_once.cells);
    EXPECT_EQ(deferred.style, at_once.style);
    EXPECT_GT(at_once.width_seen, 0);
    EXPECT_EQ(deferred.width_seen, at_once.width_seen);
    ASSERT_EQ(deferred.frames.size(), at_once.frames.size());
    for (size_t f = 0; f < at_once.frames.size(); ++f)
        EXPECT_EQ(deferred.frames[f], at_once.frames[f]) << "frame " << f;
    // The last line types over those frames: they are not all one picture.
    EXPECT_NE(at_once.frames.front(), at_once.frames.back());
}

}  // namespace
