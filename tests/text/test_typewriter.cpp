// The typewriter: timing at the typing speed, tags and escapes as typing steps, pauses, the
// action skip and the event skip, redraws, link segments, text beeps and the talking flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/entity/speech.h"
#include "engine/text/typewriter.h"
#include "platform/audio.h"
#include "tests/text/text_fixture.h"

namespace text_test {
namespace {

class Typewriter : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        if (HasFatalFailure()) return;
        h.run(1);  // a frame of the fixed length, so frame_time_us is the nominal frame
        e->action_delta = 1.0 / 60;
        chr = sys_grid_append(e->ds_character);
        plat::grid_set(e->ds_character, ent_id, chr, "Amarel");
        plat::grid_set(e->ds_character, char_talking, chr, 1);
    }
    // A text row of the speaker, laid out.
    int text(const std::string& s, double wrap = 1000) {
        const int r = add_row(e->ds_text, "Amarel");
        lay(e->ds_text, r, "Amarel||" + s, wrap);
        return r;
    }
    void perform(int r, int calls = 1) {
        for (int i = 0; i < calls; ++i)
            plat::with_instance(e, [&] { sys_text_perform(e->ds_text, r); });
    }
    double index(int r) { return num(e->ds_text, r, text_char_index); }
    double talking() { return num(e->ds_character, chr, char_talking); }
    int surf(int r) { return static_cast<int>(num(e->ds_text, r, text_surf)); }
    // Inked pixels in glyph cell n (0-based) of the first line.
    int cell(int r, int n) {
        return inked(surf(r), static_cast<int>(n * adv), static_cast<int>((n + 1) * adv));
    }

    int chr = -1;
};

TEST_F(Typewriter, TypesAtTheSpeedCountingNominalFrames) {
    const int r = text(std::string(60, 'a'));
    perform(r, 2);
    EXPECT_EQ(index(r), 0);  // 2.4 frames per character at 25 per second
    perform(r);
    EXPECT_EQ(index(r), 1);
    perform(r, 57);
    EXPECT_NEAR(index(r), 25, 1);

    // A speed factor of 2 types twice as fast; the tag costs one character's time.
    const int r2 = text("[speed=2]" + std::string(80, 'a'));
    perform(r2, 60);
    EXPECT_NEAR(index(r2) - 9, 49, 1);

    // Above the frame rate several characters come in one frame.
    global.text_speed = 300;
    const int r3 = text(std::string(40, 'a'));
    perform(r3);
    EXPECT_EQ(index(r3), 5);
}

TEST_F(Typewriter, ATagOrAnEscapeCaretCostsOneStepAndDrawsNothing) {
    global.text_speed = 60;  // one step per frame
    const int r = text("a[b]^[c");
    perform(r);
    EXPECT_EQ(index(r), 1);
    EXPECT_GT(cell(r, 0), 0);
    perform(r);
    EXPECT_EQ(index(r), 4);  // the whole tag
    perform(r);
    EXPECT_EQ(index(r), 5);  // the caret
    EXPECT_EQ(cell(r, 1), 0);
    perform(r);
    EXPECT_EQ(index(r), 6);
    EXPECT_GT(cell(r, 1), 0);  // the "[" drawn as itself, right after "a"
    perform(r);
    EXPECT_EQ(index(r), 7);
    EXPECT_EQ(num(e->ds_text, r, text_char_count), 7);
}

TEST_F(Typewriter, TimedPauseHoldsTypingAndTheTalkingFace) {
    global.text_speed = 60;
    const int r = text("ab[pause=0.25]cd");
    perform(r, 3);
    ASSERT_EQ(index(r), 14);
    int held = 0;
    while (index(r) == 14 && held < 40) {
        perform(r);
        if (index(r) == 14) {
            ++held;
            EXPECT_EQ(talking(), 0);
        }
    }
    EXPECT_NEAR(held, 15, 1);  // 0.25 s of 1/60 s frames
    EXPECT_EQ(index(r), 15);   // a character in the frame the pause ends
    EXPECT_EQ(talking(), 1);
    perform(r);
    EXPECT_EQ(index(r), 16);
    EXPECT_EQ(talking(), 0);  // typed to the end, no voice of the speaker
}

TEST_F(Typewriter, WaitPauseHoldsUntilTheContinue) {
    global.text_speed = 60;
    const int r = text("a[pause=-1]b");
    perform(r, 2);
    EXPECT_EQ(e->text_pause, 1);
    perform(r, 10);
    EXPECT_EQ(index(r), 11);
    e->text_pause = 0;  // the continue input
    perform(r);
    EXPECT_EQ(index(r), 12);
    EXPECT_EQ(e->text_pause, 0);

    // Another negative value holds nothing on its own.
    const int r2 = text("a[pause=-2]b");
    perform(r2, 3);
    EXPECT_EQ(index(r2), 12);
}

TEST_F(Typewriter, ActionSkipTypesTheRestAndEventSkipTypesSilently) {
    const int r = text("ab[event=ev_user1]c[pause=-1]d");
    perform(r);
    EXPECT_EQ(index(r), 0);
    plat::with_instance(e, [] { sys_action_skip(1); });
    perform(r);
    plat::with_instance(e, [] { sys_action_skip(0); });
    EXPECT_EQ(index(r), num(e->ds_text, r, text_char_count));
    EXPECT_EQ(e->user_events[1], 1);
    EXPECT_EQ(e->text_pause, 1);  // the wait pause typed past stays pending
    EXPECT_GT(cell(r, 3), 0);

    // Event skip: index and redraw count at the end.
    e->text_pause = 0;
    const int r2 = text("ab[event=ev_user2]c[pause=-1]d");
    const double n = num(e->ds_text, r2, text_char_count);
    plat::grid_set(e->ds_text, text_char_index, r2, n);
    plat::grid_set(e->ds_text, text_redraw_count, r2, n);
    perform(r2);
    EXPECT_EQ(index(r2), n);
    EXPECT_EQ(e->user_events[2], 0);
    EXPECT_EQ(e->text_pause, 0);
    EXPECT_GT(cell(r2, 3), 0);
}

TEST_F(Typewriter, RedrawRetypesInTheNewStyleWithoutRepeatingEvents) {
    global.text_speed = 60;
    const int r = text("ab[event=ev_user2]cd");
    perform(r, 3);
    ASSERT_EQ(index(r), 18);  // the tag's "]" is the last character typed
    EXPECT_EQ(e->user_events[2], 1);
    const int red = make_color_hex_to_rgb(plat::Value("#F00"));
    for (int c = ent_col1; c <= ent_col4; ++c) plat::grid_set(e->ds_text, c, r, red);
    plat::grid_set(e->ds_text, text_redraw_count, r, index(r));
    perform(r);
    EXPECT_EQ(e->user_events[2], 1);
    EXPECT_EQ(index(r), 19);  // the typed part again, then the next character
    // The retyped "a" is red now.
    auto px = plat::surface_read_pixels(surf(r), 0, 0, static_cast<int>(adv),
                                        plat::surface_get_height(surf(r)));
    int red_px = 0, other = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] < 128) continue;
        (px[i] > 100 && px[i + 1] < 30 && px[i + 2] < 30) ? ++red_px : ++other;
    }
    EXPECT_GT(red_px, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(Typewriter, LinksGiveOneSegmentPerLine) {
    global.text_speed = 0;  // at once
    const int r = text("[link=ev_user0]aaa bbb[/link]", 5 * adv);
    ASSERT_EQ(str(e->ds_text, r, text_string), "[link=ev_user0]aaa \\nbbb[/link]");
    perform(r);
    const int links = static_cast<int>(num(e->ds_text, r, text_links));
    ASSERT_TRUE(plat::grid_exists(links));
    ASSERT_EQ(plat::grid_height(links), 2);
    const double line_h = num(e->ds_text, r, text_char_height);
    struct Seg {
        double x, y, w;
    } want[] = {{0, 0, 4 * adv}, {0, line_h, 3 * adv}};
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(plat::grid_get(links, link_closed, s).num(), 1);
        EXPECT_EQ(plat::grid_get(links, link_event_kind, s).num(), 7);
        EXPECT_EQ(plat::grid_get(links, link_event_number, s).num(), 10);
        EXPECT_DOUBLE_EQ(plat::grid_get(links, link_x, s).num(), want[s].x);
        EXPECT_DOUBLE_EQ(plat::grid_get(links, link_y, s).num(), want[s].y);
        EXPECT_DOUBLE_EQ(plat::grid_get(links, link_width, s).num(), want[s].w);
        EXPECT_DOUBLE_EQ(plat::grid_get(links, link_height, s).num(), wh);
    }
    // A link left open is closed at the end of the text.
    const int r2 = text("a[link=ev_user0]bc");
    perform(r2);
    const int l2 = static_cast<int>(num(e->ds_text, r2, text_links));
    ASSERT_EQ(plat::grid_height(l2), 1);
    EXPECT_EQ(plat::grid_get(l2, link_closed, 0).num(), 1);
    EXPECT_DOUBLE_EQ(plat::grid_get(l2, link_x, 0).num(), adv);
    EXPECT_DOUBLE_EQ(plat::grid_get(l2, link_width, 0).num(), 2 * adv);
}

TEST_F(Typewriter, ShadowOffsetFollowsTheBaseFontInsideAMarkupFont) {
    font_named("t_mono_big", 64);
    global.text_speed = 0;
    const int red = make_color_hex_to_rgb(plat::Value("#F00"));
    const int r = add_row(e->ds_text, "Amarel");
    plat::grid_set(e->ds_text, text_shadow, r, red);
    lay(e->ds_text, r, "[font=t_mono_big]I");
    perform(r);
    const int s = surf(r);
    const int w = plat::surface_get_width(s), hgt = plat::surface_get_height(s);
    auto px = plat::surface_read_pixels(s, 0, 0, w, hgt);
    int white_right = -1, red_right = -1, white_bottom = -1, red_bottom = -1;
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            if (p[3] < 250) continue;
            if (p[0] > 240 && p[1] > 240 && p[2] > 240) {
                white_right = std::max(white_right, x);
                white_bottom = std::max(white_bottom, y);
            } else if (p[0] > 240 && p[1] < 15) {
                red_right = std::max(red_right, x);
                red_bottom = std::max(red_bottom, y);
            }
        }
    ASSERT_GE(white_right, 0);
    ASSERT_GE(red_right, 0);
    // 16 points / 8 = 2 pixels right and down (the markup font's 64 would give 8).
    EXPECT_NEAR(red_right - white_right, 2, 1);
    EXPECT_NEAR(red_bottom - white_bottom, 2, 1);
}

TEST_F(Typewriter, EveryLineLandsOnTheSurfaceUnderALargerFontOnALaterLine) {
    const int big = font_named("t_mono_big", 64);
    global.text_speed = 0;
    // Each line's glyph, the last one in the larger font, which raises the line height of
    // every line above it too.
    const int r = text("a\\nb\\nc\\n[font=t_mono_big]W");
    perform(r);
    ASSERT_EQ(index(r), num(e->ds_text, r, text_char_count));
    const int s = surf(r);
    const int hgt = plat::surface_get_height(s);
    const double lh = num(e->ds_text, r, text_char_height);
    EXPECT_DOUBLE_EQ(lh, sys_text_w_height(big));
    const double last_y = num(e->ds_text, r, text_char_y);
    EXPECT_LE(last_y + sys_text_w_height(big), hgt + 1);
    auto ink_in_rows = [&](double y1, double y2) {
        const int w = plat::surface_get_width(s);
        const int a = std::clamp(static_cast<int>(y1), 0, hgt);
        const int b = std::clamp(static_cast<int>(y2), 0, hgt);
        if (b <= a) return 0;
        auto px = plat::surface_read_pixels(s, 0, a, w, b - a);
        int n = 0;
        for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 0;
        return n;
    };
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(ink_in_rows(line * lh, line * lh + wh), 0) << "line " << line;
    EXPECT_GT(ink_in_rows(last_y + 0.2 * sys_text_w_height(big),
                          last_y + sys_text_w_height(big)),
              50);
}

TEST_F(Typewriter, AnEventThatReplacesOrRemovesItsRowEndsTheStep) {
    global.text_speed = 0;
    // The event lays the row out anew (as a replace does): typing stops where it was, and
    // the new layout is left ready to type from its start.
    const int r = text("ab[event=ev_user4]cd");
    const int first = surf(r);
    e->user_hook = [&](int) { lay(e->ds_text, r, "Amarel||xyz"); };
    perform(r);
    EXPECT_EQ(e->user_events[4], 1);
    EXPECT_EQ(index(r), 0);
    EXPECT_EQ(str(e->ds_text, r, text_string), "xyz");
    EXPECT_EQ(plat::surface_get_target(), plat::application_surface());
    plat::surface_free(first);
    e->user_hook = nullptr;
    perform(r);
    EXPECT_EQ(index(r), 3);

    // The event removes every text row.
    const int r2 = text("ab[event=ev_user5]cd");
    e->user_hook = [&](int) { plat::grid_resize(e->ds_text, width_text, 0); };
    perform(r2);
    EXPECT_EQ(e->user_events[5], 1);
    EXPECT_EQ(plat::grid_height(e->ds_text), 0);
    EXPECT_EQ(plat::surface_get_target(), plat::application_surface());
    e->user_hook = nullptr;
}

TEST_F(Typewriter, SpeechHookSetsTheFirstCharacterOfTheName) {
    const int twin = sys_grid_append(e->ds_character);
    plat::grid_set(e->ds_character, ent_id, twin, "Amarel");
    plat::with_instance(e, [] {
        sys_anim_speech("Amarel", 0, 1);
        sys_anim_speech("Nobody", 1, 1);
    });
    EXPECT_EQ(talking(), 0);
    EXPECT_EQ(num(e->ds_character, chr, char_speaker), 1);
    EXPECT_EQ(num(e->ds_character, twin, char_talking), 0);
    EXPECT_EQ(num(e->ds_character, twin, char_speaker), 0);
    plat::with_instance(e, [] { sys_anim_speech("Amarel", 1); });
    EXPECT_EQ(talking(), 1);
    EXPECT_EQ(num(e->ds_character, chr, char_speaker), 1);
}

TEST_F(Typewriter, PauseFreezesEverything) {
    const int r = text("abc");
    global.tavelo_pause = 1;
    perform(r, 30);
    EXPECT_EQ(index(r), 0);
    EXPECT_EQ(num(e->ds_text, r, text_frame), 0);
}

TEST_F(Typewriter, LabelsTypeAtOnceIgnoringTags) {
    const int l = add_row(e->ds_label);
    lay(e->ds_label, l, "a[color=#F00]b[event=ev_user3]");
    plat::with_instance(e, [&] { sys_text_perform(e->ds_label, l); });
    EXPECT_EQ(num(e->ds_label, l, text_char_index), num(e->ds_label, l, text_char_count));
    EXPECT_EQ(e->user_events[3], 0);
    const int s = static_cast<int>(num(e->ds_label, l, text_surf));
    EXPECT_GT(inked(s, static_cast<int>(adv), static_cast<int>(2 * adv)), 0);
}

// Beeps: counted by the instance handles audio_play hands out (never reused, one per play).
class Beeps : public Typewriter {
protected:
    void SetUp() override {
        Typewriter::SetUp();
        if (HasFatalFailure()) return;
        std::vector<float> samples(4410, 0.25f);
        beep = plat::sound_add_samples(samples.data(), 4410, 1, 44100, "t_beep");
        old_beep = plat::sound_add_samples(samples.data(), 4410, 1, 44100, "t_old_beep");
        ASSERT_TRUE(plat::sound_exists(beep));
    }
    // A vox row of the speaker with the given sounds (-1: no list in the cell).
    int vox(std::vector<int> sounds, double muted = 0) {
        const int v = sys_grid_append(e->ds_vox);
        plat::grid_set(e->ds_vox, vox_id, v, "Amarel");
        plat::grid_set(e->ds_vox, vox_muted, v, muted);
        plat::grid_set(e->ds_vox, vox_volume, v, 0.5);
        plat::grid_set(e->ds_vox, vox_pitch_min, v, 1);
        plat::grid_set(e->ds_vox, vox_pitch_max, v, 1);
        plat::grid_set(e->ds_vox, vox_cross_weight, v, 1);
        plat::grid_set(e->ds_vox, vox_old_sounds, v, -1);
        if (!sounds.empty() && sounds[0] == -1) {
            plat::grid_set(e->ds_vox, vox_sounds, v, -1);
        } else {
            const int l = plat::list_create();
            for (int s : sounds) plat::list_add(l, s);
            plat::grid_set(e->ds_vox, vox_sounds, v, l);
        }
        return v;
    }
    int probe() {
        const int hnd = plat::audio_play(beep, 0, false);
        plat::audio_stop(hnd);
        return hnd;
    }
    // Sounds played by one call of the typewriter.
    int plays(int r) {
        const int before = probe();
        perform(r);
        return probe() - before - 1;
    }
    int beep = -1, old_beep = -1;
};

TEST_F(Beeps, OneBeepPerFrameFromTheFirstUnmutedRow) {
    vox({old_beep}, 1);  // muted: passed over
    vox({beep});
    global.text_speed = 300;  // five characters a frame
    const int r = text("aa aaaaaaaaaa");
    EXPECT_EQ(plays(r), 1);
    EXPECT_EQ(plays(r), 1);
    EXPECT_EQ(index(r), 10);

    // Spaces never beep; nothing typed in a frame, no beep.
    global.text_speed = 60;
    const int r2 = text(" [b]a");
    EXPECT_EQ(plays(r2), 0);  // the space
    EXPECT_EQ(plays(r2), 0);  // the tag
    EXPECT_EQ(plays(r2), 1);
    // Typed at once from the start: silent.
    global.text_speed = 0;
    EXPECT_EQ(plays(text("abc")), 0);
}

TEST_F(Beeps, CrossFadeBeepAndGains) {
    const int v = vox({beep});
    const int old = plat::list_create();
    plat::list_add(old, old_beep);
    plat::grid_set(e->ds_vox, vox_old_sounds, v, old);
    plat::grid_set(e->ds_vox, vox_cross_weight, v, 0.25);
    global.text_speed = 60;
    const int r = text("ab");
    const int before = probe();
    perform(r);
    EXPECT_EQ(probe() - before - 1, 2);
    EXPECT_DOUBLE_EQ(plat::audio_get_gain(before + 1), 0.125);
    EXPECT_DOUBLE_EQ(plat::audio_get_gain(before + 2), 0.375);
}

TEST_F(Beeps, MissingSoundListGetsAnEmptyOneAndSilence) {
    const int v = vox({-1});
    global.text_speed = 60;
    const int r = text("ab");
    EXPECT_EQ(plays(r), 0);
    const plat::Value cell = plat::grid_get(e->ds_vox, vox_sounds, v);
    EXPECT_TRUE(plat::list_exists(cell.as_int()));
    EXPECT_EQ(plat::list_size(cell.as_int()), 0);
}

}  // namespace
}  // namespace text_test
