// Text beeps: the beep-set actions on the vox table, and the beeps a typed line plays through
// the mixer (one per drawn frame that reveals a letter, pitched within the set's range).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/utilities.h"
#include "engine/interaction/vox.h"
#include "engine/motion/ease.h"
#include "engine/text/layout.h"
#include "engine/text/typewriter.h"
#include "platform/font.h"
#include "tests/interaction/sound_fixture.h"

namespace sound_test {
namespace {

class TextBeeps : public SoundTest {
protected:
    SoundStory* begin_story() {
        SoundStory* e = start();
        if (!e) return nullptr;
        h->run(1);
        return e;
    }
    // A dialogue text of the speaker, laid out and typed by the draw of every frame.
    int line(SoundStory* e, const std::string& speaker, const std::string& s) {
        int font = plat::font_find("t_mono");
        if (font <= 0) font = plat::font_add(plat::font_system_path("mono"), 16, "t_mono");
        const plat::Handle t = e->ds_text;
        const int r = sys_grid_append(t);
        plat::grid_set(t, ent_name, r, speaker);
        for (int c = ent_col1; c <= ent_col4; ++c) plat::grid_set(t, c, r, colour_white);
        plat::grid_set(t, text_font, r, font);
        plat::grid_set(t, text_shadow, r, value_none);
        plat::grid_set(t, text_outline, r, value_none);
        plat::grid_set(t, text_line_widths, r, -1);
        plat::grid_set(t, text_links, r, -1);
        plat::grid_set(t, text_surf, r, -1);
        plat::with_instance(e, [&] {
            sys_text_init(t, r, s, "k", 2000, style_keep, style_keep, style_keep, style_keep,
                          style_keep, style_keep, style_keep);
        });
        SoundStory::draw = [e] {
            for (int i = 0; i < plat::grid_height(e->ds_text); ++i) sys_text_perform(e->ds_text, i);
        };
        return r;
    }
    static double num(plat::Handle t, int col, int row) { return plat::grid_get(t, col, row).num(); }
    static int list(plat::Handle t, int col, int row) { return plat::grid_get(t, col, row).as_int(); }
    static std::vector<double> sounds(plat::Handle t, int row) {
        std::vector<double> out;
        const int l = list(t, vox_sounds, row);
        for (int i = 0; i < plat::list_size(l); ++i) out.push_back(plat::list_get(l, i).num());
        return out;
    }
    // A 30 ms burst of 1 kHz.
    static int beep() { return tone(1000, 0.03, "beep"); }

    // The bursts of the output: their start times and their frequencies (by zero crossings).
    struct Burst {
        double at, freq;
    };
    static std::vector<Burst> bursts(const std::vector<float>& s) {
        std::vector<Burst> out;
        const size_t hop = rate / 1000;  // 1 ms
        size_t i = 0;
        while (i + hop < s.size()) {
            if (rms(s, double(i) / rate, double(i + hop) / rate) < 0.01) {
                i += hop;
                continue;
            }
            // The burst runs on until 4 ms of quiet; it always takes at least its first
            // millisecond, since the 4 ms window may already read quiet at a burst's tail.
            const size_t from = i;
            do i += hop;
            while (i + hop < s.size() && rms(s, double(i) / rate, double(i + 4 * hop) / rate) >= 0.01);
            // Half periods between the first and the last zero crossing.
            size_t first = 0, last = 0;
            int crossings = 0;
            for (size_t k = from + 1; k < i; ++k) {
                if ((s[k - 1] < 0) == (s[k] < 0)) continue;
                if (crossings++ == 0) first = k;
                last = k;
            }
            const double span = double(last - first) / rate;
            out.push_back({double(from) / rate, span > 0 ? (crossings - 1) / (2 * span) : 0});
        }
        return out;
    }
};

TEST_F(TextBeeps, ALineBeepsAtTheTypingRateWithPitchesInTheRange) {
    SoundStory* e = begin_story();
    ASSERT_NE(e, nullptr);
    const int snd = beep();
    global.text_speed = 10;  // a letter every 0.1 s
    tavelo_vox_seed(7);
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_vox_play("Amarel", snd, 0.75, 1.75, 1);
    };
    h->run(1);
    ASSERT_EQ(rows(e->ds_vox), 1);
    line(e, "Amarel", "abcd efgh");  // nine characters, one of them a space
    run_seconds(1.2);
    const auto s = finish();
    const auto b = bursts(s);
    ASSERT_EQ(b.size(), 8u);
    std::vector<double> freqs;
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_GE(b[i].freq, 750 * 0.95) << i;
        EXPECT_LE(b[i].freq, 1750 * 1.05) << i;
        freqs.push_back(b[i].freq);
        if (i > 0 && i != 4) {
            EXPECT_NEAR(b[i].at - b[i - 1].at, 0.1, 0.02) << i;
        }
    }
    EXPECT_NEAR(b[4].at - b[3].at, 0.2, 0.02);  // the space is silent
    // The pitches differ from beep to beep.
    std::sort(freqs.begin(), freqs.end());
    EXPECT_GT(freqs.back() - freqs.front(), 200);
}

TEST_F(TextBeeps, ASeededRunHearsTheSameBeeps) {
    // Three runs, each on a fresh runtime: two with one seed, one with another. The picks
    // shuffle the set's list in place, so only a fresh run starts from the same list.
    auto run = [this](double seed) -> std::vector<Burst> {
        TearDown();
        SetUp();
        SoundStory* e = begin_story();
        if (!e) return {};
        const int high = beep();
        const int low = tone(500, 0.03, "low");
        global.text_speed = 10;
        tavelo_vox_seed(seed);
        SoundStory::script = [&] {
            if (tavelo_event()) tavelo_vox_play("Amarel", {high, low}, 0.5, 2, 1);
        };
        h->run(1);
        line(e, "Amarel", "abcdefgh");
        run_seconds(1.0);
        return bursts(finish());
    };
    const auto first = run(3), again = run(3), other = run(4);
    ASSERT_EQ(first.size(), 8u);
    ASSERT_EQ(again.size(), first.size());
    bool differs = other.size() != first.size();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(again[i].at, first[i].at, 0.002) << i;
        EXPECT_NEAR(again[i].freq, first[i].freq, 1) << i;
        if (!differs && std::abs(other[i].freq - first[i].freq) > 20) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(TextBeeps, ReplaceCrossFadesTheOldSoundsOutAtOneSharedPitch) {
    SoundStory* e = begin_story();
    ASSERT_NE(e, nullptr);
    const int high = tone(1000, 0.03, "high");
    const int low = tone(500, 0.03, "low");
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_vox_play("Amarel", high, 1, 1, 1);
        if (tavelo_event()) tavelo_vox_replace("Amarel", low, 2, ease_linear);
    };
    run_seconds(1.0);  // half-way through the cross-fade
    EXPECT_NEAR(num(e->ds_vox, vox_cross_weight, 0), 0.5, 0.02);
    global.text_speed = 60;
    line(e, "Amarel", "a");
    h->run(1);
    run_seconds(1.1);
    EXPECT_EQ(plat::grid_get(e->ds_vox, vox_old_sounds, 0), plat::Value(-1));
    EXPECT_DOUBLE_EQ(num(e->ds_vox, vox_cross_weight, 0), 1);
    const auto s = finish();
    const auto b = bursts(s);
    ASSERT_EQ(b.size(), 1u);  // one beep of each list, together
    const double hi = level(s, 1000, b[0].at, b[0].at + 0.02);
    const double lo = level(s, 500, b[0].at, b[0].at + 0.02);
    ASSERT_GT(hi, 0.02);
    EXPECT_NEAR(lo / hi, 1, 0.1);
}

TEST_F(TextBeeps, SetActionsOnTheTable) {
    SoundStory* e = begin_story();
    ASSERT_NE(e, nullptr);
    const int a = tone(400, 0.05, "a"), b = tone(500, 0.05, "b"), c = tone(600, 0.05, "c");
    const auto counts = plat::container_counts();
    bool skip = false;
    SoundStory::input = [&] {
        if (skip) press_continue();
        skip = false;
    };
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_vox_play("Amarel", {a, a, b}, 1, 1, 1);
            tavelo_vox_play("Amarel", "c", 1, 1, 1);  // by asset name
            tavelo_vox_play("Zino", std::vector<plat::Value>{}, 1, 1, 1);  // an empty set
        }
        if (tavelo_event()) {
            tavelo_vox_remove("Amarel", {a, c});  // the first set only: one "a" goes
            tavelo_vox_remove(id_all, b);
            tavelo_vox_add(id_all, c);
            tavelo_vox_pause("Amarel");
        }
        if (tavelo_event()) tavelo_vox_modify(id_all, 0.5, 2, 0.25, 0);
        if (tavelo_event()) tavelo_vox_modify(id_all, 1, 1, 1, 3, ease_linear);
        if (tavelo_event()) tavelo_vox_stop(id_all, 1, ease_linear);
        if (tavelo_event()) tavelo_vox_stop(id_all);  // an empty table: at once
        if (tavelo_event()) tavelo_event_pause(5);
    };
    h->run(3);
    ASSERT_EQ(rows(e->ds_vox), 3);
    EXPECT_EQ(sounds(e->ds_vox, 0), (std::vector<double>{double(a), double(c)}));
    EXPECT_EQ(sounds(e->ds_vox, 1), (std::vector<double>{double(c), double(c)}));
    EXPECT_EQ(sounds(e->ds_vox, 2), (std::vector<double>{double(c)}));
    EXPECT_EQ(num(e->ds_vox, vox_muted, 0), 1);
    EXPECT_EQ(num(e->ds_vox, vox_muted, 1), 0);
    // The instant modify ended in its start step, on every set.
    EXPECT_EQ(e->event_current, 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(num(e->ds_vox, vox_pitch_min, r), 0.5);
        EXPECT_EQ(num(e->ds_vox, vox_volume, r), 0.25);
    }
    // The timed one stands still while the engine is paused, and a continue ends it.
    run_seconds(1.5);
    EXPECT_NEAR(num(e->ds_vox, vox_volume, 2), 0.625, 0.01);
    global.tavelo_pause = 1;
    run_seconds(0.5);
    EXPECT_NEAR(num(e->ds_vox, vox_volume, 2), 0.625, 0.01);
    global.tavelo_pause = 0;
    skip = true;
    h->run(1);
    EXPECT_EQ(e->event_current, 4);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(num(e->ds_vox, vox_volume, r), 1);
    // The stop fades from its start frame on: half the volume half-way, then the sets go
    // with their lists.
    run_seconds(0.5);
    EXPECT_NEAR(num(e->ds_vox, vox_volume, 0), 0.5, 0.02);
    run_seconds(0.6);
    EXPECT_EQ(rows(e->ds_vox), 0);
    EXPECT_EQ(e->event_current, 6);
    EXPECT_EQ(plat::container_counts().lists, counts.lists);
}

TEST_F(TextBeeps, AStopThatTakesUpALaterSetOfItsIdCompletesOnce) {
    SoundStory* e = begin_story();
    ASSERT_NE(e, nullptr);
    const int a = tone(400, 0.05, "a");
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_vox_play("Amarel", a, 1, 1, 1);
            tavelo_vox_play("Amarel", a, 1, 1, 1);
            tavelo_vox_play("Zino", a, 1, 1, 1);
            tavelo_vox_stop("Amarel", 0.5);
            tavelo_vox_modify("Zino", 1, 1, 0.5, 2);  // holds the event for 2 s
        }
        if (tavelo_event()) tavelo_event_pause(5);
    };
    run_seconds(1.2);
    // The first set went after its fade; the stop, complete, took up the second one too.
    ASSERT_EQ(rows(e->ds_vox), 1);
    EXPECT_EQ(plat::grid_get(e->ds_vox, vox_id, 0), plat::Value("Zino"));
    run_seconds(1);
    EXPECT_EQ(e->event_current, 1);  // every action counted once
}

}  // namespace
}  // namespace sound_test
