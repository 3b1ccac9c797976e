// Audio entries played by stories and heard through the mixer: gains of the classes, fades,
// loop regions, the engine pause, jumps with replay, replace, modify, stop, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/backlog_store.h"
#include "engine/core/jumps.h"
#include "engine/core/log_queue.h"
#include "engine/core/queries.h"
#include "engine/core/utilities.h"
#include "engine/interaction/audio.h"
#include "engine/interaction/backlog_object.h"
#include "engine/motion/ease.h"
#include "tests/interaction/sound_fixture.h"

namespace sound_test {
namespace {

// Runs small scripted stories against the audio engine and checks each from two sides: the rows of
// ds_audio while the story runs, and the sound that came out of the mixer. A test puts its events
// into SoundStory::script, advances time with run_seconds or single frames, and reads cells and
// event_current in between. Rows follow the order of the play calls, so the row numbers in the
// checks depend on that order. Except for the clamping test, which reads only cells, the tests
// then call finish() for the recorded samples and measure one frequency over a time window with
// level(). Each clip sounding together with others has its own frequency, which is what lets the
// mix be told apart.
class AudioEntries : public SoundTest {};

TEST_F(AudioEntries, VoiceOverAMusicBedMixesAtTheirGainsAndHoldsItsEvent) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int bed = tone(440, 4, "bed");
    const int voice = tone(1000, 1, "voice");
    plat::with_instance(e, [] { tavelo_log_init(10); });
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_audio_play_music("bg_music", bed, 0.2, 0);
        if (tavelo_event()) tavelo_audio_play_voice("Amarel", voice, 1, 0, 0, "en-US");
        if (tavelo_event()) {}
    };
    run_seconds(0.5);
    ASSERT_EQ(e->event_current, 1);
    EXPECT_EQ(rows(e->ds_audio), 2);
    EXPECT_EQ(cell(*e, audio_kind, 1), plat::Value(audio_kind_voice));
    // The voice is staged for the backlog entry of its line: key, clip and nine zeros.
    const plat::Handle q = sys_queue_table("log");
    ASSERT_GE(q, 0);
    EXPECT_EQ(plat::grid_get(q, record_text, 0), plat::Value(voice));
    EXPECT_EQ(plat::grid_width(q), record_length);
    // This brings the story to 0.75 s, still inside the one-second voice; the next second carries
    // it past the end.
    run_seconds(0.25);
    EXPECT_EQ(e->event_current, 1);  // the voice still plays
    run_seconds(1);
    EXPECT_EQ(e->event_current, 3);  // it ended (the row went with it), and so did the last
    EXPECT_EQ(rows(e->ds_audio), 1);
    // Committed with the event: the clip's name is in the voice list of the line's entry.
    ASSERT_EQ(tavelo_log_count(), 1);
    EXPECT_EQ(plat::grid_get(global.ds_log, voice_list, 0), plat::Value("voice|"));
    run_seconds(0.5);
    const auto s = finish();
    const double voice_level = level(s, 1000, 0.2, 0.9);
    const double bed_level = level(s, 440, 0.2, 0.9);
    ASSERT_GT(bed_level, 0.01);
    // The gains are 1 for the voice and 0.2 for the bed, so the expected ratio is 1 / 0.2 = 5.
    // Comparing the two levels keeps the check independent of the absolute output level.
    EXPECT_NEAR(voice_level / bed_level, 5, 0.15);
    EXPECT_LT(level(s, 1000, 1.8, 2.2), 0.005);           // the voice is over
    EXPECT_NEAR(level(s, 440, 1.8, 2.2), bed_level, 0.01);  // the bed plays on
}

TEST_F(AudioEntries, TenSecondFadeInRampsAndHoldsTheEventUntilItEnds) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int bed = tone(440, 12, "bed");
    global.tavelo_vol_music = 0.5;
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_audio_play_music("bg_music", bed, 0.8, 10, ease_linear);
        if (tavelo_event()) {}
    };
    // The two checks bracket the end of the fade: at 9.9 s event 0 is still held, at 10.1 s it has
    // ended. The empty event 1 ends at once as well, so event_current goes straight to 2.
    run_seconds(9.9);
    EXPECT_EQ(e->event_current, 0);
    run_seconds(0.2);
    EXPECT_EQ(e->event_current, 2);
    EXPECT_DOUBLE_EQ(cell(*e, audio_volume, 0).num(), 0.8);
    run_seconds(1);
    const auto s = finish();
    const double full = level(s, 440, 10.4, 11);  // 0.8 x the music class 0.5
    ASSERT_GT(full, 0.1);
    // Each window is centred on its time, so the linear ramp averages out to about its value
    // there. At 2.5 s that is a quarter of the full level, whatever the two volumes multiply to.
    for (double at : {1.0, 2.5, 5.0, 7.5}) {
        const double got = level(s, 440, at - 0.1, at + 0.1) / full;
        EXPECT_NEAR(got, at / 10, 0.03) << "at " << at << " s";
    }
}

TEST_F(AudioEntries, LoopRegionsWrapAtTheirEndWithAndWithoutIntro) {
    // Three parts of the clip tell where it plays: 300 Hz before the region, 600 Hz inside it,
    // 900 Hz after it.
    for (const double intro : {0.0, 1.0}) {
        SCOPED_TRACE(intro);
        // The framework has already set the fixture up once, so each pass takes down the current
        // one and builds a new one. The last one is left for the framework's own teardown.
        TearDown();
        SetUp();
        SoundStory* e = start();
        ASSERT_NE(e, nullptr);
        std::vector<float> pcm(static_cast<size_t>(2 * rate));
        for (size_t i = 0; i < pcm.size(); ++i) {
            const double t = double(i) / rate;
            // Every change of frequency falls on whole cycles: at 0.5 s 300 Hz has done 150 and
            // 600 Hz 300, at 1.5 s 600 Hz has done 900 and 900 Hz 1350. The wave therefore stays
            // continuous there and where the loop wraps, and no click leaks into the other bands.
            const double f = t < 0.5 ? 300 : t < 1.5 ? 600 : 900;
            pcm[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * f * t));
        }
        const int snd = plat::sound_add_samples(pcm.data(), long(pcm.size()), 1, rate, "parts");
        SoundStory::script = [&] {
            if (tavelo_event()) tavelo_audio_play_music("m", snd, 1, 0, 0.5, 1.5, intro);
        };
        run_seconds(0.1);
        EXPECT_DOUBLE_EQ(cell(*e, audio_loop_start, 0).num(), 0.5);
        EXPECT_DOUBLE_EQ(cell(*e, audio_loop_end, 0).num(), 1.5);
        run_seconds(4.9);
        // With the intro, 5 s of play are 0.5 s before the region plus 4.5 s inside it, which puts
        // the position near 1.0. Without wrapping it would have run to the end of the 2 s clip.
        const double pos = cell(*e, audio_position, 0).num();
        EXPECT_GE(pos, 0.5);
        EXPECT_LT(pos, 1.5);
        const auto s = finish();
        // With the intro the part before the region is heard once, as loud as the region.
        const double region = level(s, 600, 2, 5);
        ASSERT_GT(region, 0.1);
        // The intro flag doubles as a factor: at 1 the 300 Hz part must match the region's level,
        // at 0 it must be silent.
        EXPECT_NEAR(level(s, 300, 0.05, 0.45), intro * region, 0.02);
        EXPECT_LT(level(s, 300, 0.6, 5), 0.01);
        EXPECT_LT(level(s, 900, 0.1, 5), 0.01);  // never past the region's end
    }
}

TEST_F(AudioEntries, LoopRegionsAreClampedIntoTheClip) {
    struct Case {
        double start, end, want_start, want_end;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The clip lasts 2 s and a region keeps at least 0.05 s. The expected values fit an end
    // limited to 0.05..2 first and a start then limited to 0..end - 0.05: {5, 9} gives end 2 and
    // start 1.95, {1.5, 1} keeps end 1 and pulls the start back to 0.95. NaN bounds give the whole
    // clip.
    const Case cases[] = {
        {-1, 99, 0, 2},        {5, 9, 1.95, 2},          {0, 0.01, 0, 0.05},
        {1.5, 1, 0.95, 1},     {nan, nan, 0, 2},
    };
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int snd = tone(440, 2, "two");
    int at = 0;
    SoundStory::script = [&] {
        // Every pass is an event of its own, and its index is the id, so no play replaces an
        // earlier one and case i ends up in row i.
        for (size_t i = 0; i < std::size(cases); ++i)
            if (tavelo_event())
                tavelo_audio_play_music(plat::Value(double(i)), snd, 1, 0, cases[i].start,
                                        cases[i].end, 1);
        // Set only by the event after the last play, so at == 1 proves that all the rows exist
        // before they are read.
        if (tavelo_event()) at = 1;
    };
    run_seconds(0.2);
    ASSERT_EQ(at, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(cell(*e, audio_loop_start, int(i)).num(), cases[i].want_start, 1e-9) << i;
        EXPECT_NEAR(cell(*e, audio_loop_end, int(i)).num(), cases[i].want_end, 1e-9) << i;
    }
}

TEST_F(AudioEntries, EnginePauseHoldsSoundsAndVoicesWhileMusicPlaysOn) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int bed = tone(440, 6, "bed");
    const int fx = tone(700, 6, "fx");
    const int voice = tone(1000, 3, "voice");
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_music("bg", bed, 1, 0);
            tavelo_audio_play_sound("hum", fx, 1, 0, 1, 1);
            tavelo_audio_play_voice("Amarel", voice, 1, 0);
        }
    };
    run_seconds(0.5);
    global.tavelo_pause = 1;
    // Row 2 is the voice, the third play call. Its position is taken before any frame runs under
    // the pause, so the exact comparison below also shows that not even one frame was added.
    const double voice_at = cell(*e, audio_position, 2).num();
    run_seconds(1);
    EXPECT_DOUBLE_EQ(cell(*e, audio_position, 2).num(), voice_at);  // stood still
    EXPECT_GT(cell(*e, audio_position, 0).num(), 1.4);              // music ran on
    global.tavelo_pause = 0;
    run_seconds(0.5);
    EXPECT_NEAR(cell(*e, audio_position, 2).num(), voice_at + 0.5, 0.02);
    const auto s = finish();
    const double voice_level = level(s, 1000, 0.1, 0.45);
    ASSERT_GT(voice_level, 0.1);
    // The pause lasts from 0.5 s to 1.5 s; the windows stay 0.1 s clear of both edges.
    for (double f : {700.0, 1000.0}) EXPECT_LT(level(s, f, 0.6, 1.4), 0.005) << f;
    EXPECT_NEAR(level(s, 440, 0.6, 1.4), level(s, 440, 0.1, 0.45), 0.01);
    EXPECT_NEAR(level(s, 1000, 1.6, 1.95), voice_level, 0.01);  // resumed
}

TEST_F(AudioEntries, PausedVoiceHoldsItsActionUntilResumed) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int voice = tone(1000, 0.5, "voice");
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_voice("Amarel", voice, 1, 0);
            tavelo_audio_pause("Amarel");
            tavelo_event_pause(1.5);
            tavelo_audio_resume("Amarel");
        }
        if (tavelo_event()) {}
    };
    run_seconds(0.2);
    // The paused state is added to the kind, so a paused row no longer equals the plain kind.
    EXPECT_EQ(cell(*e, audio_kind, 0), plat::Value(audio_kind_voice + audio_kind_paused));
    global.tavelo_pause = 1;  // the end of an engine pause does not resume it
    run_seconds(0.2);
    global.tavelo_pause = 0;
    // 1.6 s have now passed, but the event pause stood still for the 0.2 s of engine pause. Only
    // 1.4 of its 1.5 s are used up, so the resume call is still to come.
    run_seconds(1.2);
    EXPECT_EQ(cell(*e, audio_kind, 0), plat::Value(audio_kind_voice + audio_kind_paused));
    EXPECT_EQ(e->event_current, 0);
    run_seconds(0.4);  // resumed after the event pause
    EXPECT_EQ(cell(*e, audio_kind, 0), plat::Value(audio_kind_voice));
    // The voice resumed at about 1.7 s and needs its full 0.5 s, so it ends near 2.2 s. Only then
    // does event 0 finish, and the empty event 1 follows it.
    run_seconds(0.5);
    EXPECT_EQ(e->event_current, 2);
    EXPECT_EQ(rows(e->ds_audio), 0);
    const auto s = finish();
    EXPECT_LT(level(s, 1000, 0.1, 1.6), 0.005);
    EXPECT_GT(level(s, 1000, 1.8, 2.1), 0.1);
}

TEST_F(AudioEntries, ContinueCutsOneShotsAndVoicesAndJumpsPlayNone) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int fx = tone(700, 5, "fx");
    const int voice = tone(1000, 5, "voice");
    bool cut = false;
    // Clearing the flag makes this a single press; a second one could also cut whatever plays in a
    // later event.
    SoundStory::input = [&] {
        if (cut) press_continue();
        cut = false;
    };
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_sound("bell", fx, 1, 0, 0);
            tavelo_audio_play_voice("Amarel", voice, 1, 0.5);
        }
        if (tavelo_event()) {}
        if (tavelo_event()) {
            tavelo_audio_play_sound("bell", fx, 1, 0);
            tavelo_audio_play_voice("Amarel", voice, 1, 0);
        }
        if (tavelo_event()) {}
    };
    run_seconds(0.5);
    EXPECT_EQ(rows(e->ds_audio), 2);
    cut = true;
    // Two frames are enough to cut event 0 and pass the empty event 1. Event 2 is current but has
    // not started its sounds, so the jump below is what passes them.
    h->run(2);
    EXPECT_EQ(e->event_current, 2);  // through the empty event 1
    EXPECT_EQ(rows(e->ds_audio), 0);
    plat::with_instance(e, [] { tavelo_goto(3); });  // passes event 2 with a jump
    h->run(2);
    EXPECT_EQ(e->event_current, 4);
    EXPECT_EQ(rows(e->ds_audio), 0);
    EXPECT_EQ(sys_queue_empty("log"), 1);  // nothing staged by the voice passed
    run_seconds(0.5);
    const auto s = finish();
    EXPECT_GT(level(s, 700, 0.1, 0.45), 0.1);
    // Both clips last 5 s, so silence from 0.6 s on means that the cut stopped them and that the
    // jump started neither again.
    for (double f : {700.0, 1000.0}) EXPECT_LT(level(s, f, 0.6, 1.1), 0.005) << f;
}

}  // namespace
}  // namespace sound_test
