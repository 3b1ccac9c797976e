// Changes to running audio entries: replace with and without a cross-fade, modify, stop with a
// fade-out and the talking flag, two voices of one speaker, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/utilities.h"
#include "engine/interaction/audio.h"
#include "engine/motion/ease.h"
#include "tests/interaction/sound_fixture.h"

namespace sound_test {
namespace {

// Runs short stories against the audio calls and checks both the live table rows and, for fades,
// the sound that was mixed. In each test a script, run anew every step, issues the calls inside
// numbered events, and the test advances frames and reads the entry's cells between runs. Tones of
// different pitch let overlapping clips be measured apart in the recording. The recording is read
// only after the harness is torn down, so checks on rows, clips and events come before it. Helpers
// add a character row, read its talking flag and hold an event open.
class AudioChanges : public SoundTest {
protected:
    // A character row answering to the id, for the talking flag.
    static void character(SoundStory* e, const char* id) {
        // The talking() helper reads row 0, so this counts on the character being the first one
        // added to the table.
        const int r = sys_grid_append(e->ds_character);
        plat::grid_set(e->ds_character, ent_id, r, id);
    }
    // An action that holds the later actions of its event until the flag is set.
    static void gate(const bool& open) {
        EngineObject* e = sys_engine();
        // An idle answer means the action has nothing to do in this step, so the gate neither ends
        // it nor holds the event.
        if (sys_action_init() == action_idle) return;
        if (open) {
            sys_action_term();
            return;
        }
        // While closed, the gate never calls sys_action_term, so its action stays unfinished and
        // the next step comes back here to test the flag again.
        e->action_current = e->action_id;
        e->event_exit = 1;
    }
    static double talking(SoundStory* e) {
        return plat::grid_get(e->ds_character, char_talking, 0).num();
    }
};

TEST_F(AudioChanges, ReplaceCrossFadesAtEqualSharesHalfWay) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int first = tone(440, 10, "first");
    const int second = tone(660, 10, "second");
    // The script holds references to the test's locals; finish() or TearDown clears it before the
    // harness goes.
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_music("bg", first, 1, 0);
            tavelo_event_pause(0.5);
        }
        if (tavelo_event()) tavelo_audio_replace("bg", second, 2, ease_linear);
        // The last event only waits, which keeps event_current at 2 while the checks run.
        if (tavelo_event()) tavelo_event_pause(5);
    };
    run_seconds(0.6);
    // During the fade this cell holds the outgoing clip. The handle is kept now because the cell
    // is back to -1 once the fade is over.
    const int old = cell(*e, audio_old_handle, 0).as_int();
    ASSERT_TRUE(plat::audio_is_playing(old));
    // 0.6 s and 2.1 s make 2.7 s, past the fade's end at 0.5 + 2 = 2.5 s. The further 0.3 s below
    // records the stretch where only the second tone should sound.
    run_seconds(2.1);
    EXPECT_EQ(e->event_current, 2);
    EXPECT_EQ(cell(*e, audio_old_handle, 0), plat::Value(-1));
    EXPECT_FALSE(plat::audio_exists(old));
    run_seconds(0.3);
    const auto s = finish();
    // The level before the fade is the yardstick, so the checks compare ratios and do not depend
    // on the mixer's absolute output level.
    const double full = level(s, 440, 0.1, 0.45);
    ASSERT_GT(full, 0.1);
    // Half-way (1 s into the fade, which started at 0.5 s) each clip has half the volume.
    EXPECT_NEAR(level(s, 440, 1.45, 1.55) / full, 0.5, 0.04);
    EXPECT_NEAR(level(s, 660, 1.45, 1.55) / full, 0.5, 0.04);
    EXPECT_NEAR(level(s, 660, 2.7, 2.9) / full, 1, 0.03);
    EXPECT_LT(level(s, 440, 2.7, 2.9), 0.005);
}

TEST_F(AudioChanges, ReplaceWithoutDurationSwitchesInItsStartStepAlsoWhilePaused) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int first = tone(440, 60, "first");
    const int shorter = tone(660, 30, "shorter");
    bool go = false;
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_audio_play_music("bg", first, 0.5, 0);
        if (tavelo_event()) {
            gate(go);
            tavelo_audio_replace("bg", shorter);
        }
        if (tavelo_event()) tavelo_event_pause(5);
    };
    h->run(2);
    // The music call takes the first step and the closed gate holds the second, so event 1 is
    // current but the replace has not started.
    ASSERT_EQ(e->event_current, 1);
    // As if the entry had played for 40 s: the shorter clip cannot go there.
    plat::grid_set(e->ds_audio, audio_position, 0, 40);
    const int old = cell(*e, audio_handle, 0).as_int();
    // The pause is set before the gate opens, so the replace has its very first step while paused.
    global.tavelo_pause = 1;
    go = true;
    h->run(1);
    ASSERT_EQ(e->event_current, 1);
    const int now = cell(*e, audio_handle, 0).as_int();
    EXPECT_NE(now, old);
    EXPECT_FALSE(plat::audio_exists(old));
    EXPECT_EQ(cell(*e, audio_old_handle, 0), plat::Value(-1));
    // The new clip takes over the entry's volume of 0.5, not a default of 1.
    EXPECT_DOUBLE_EQ(plat::audio_get_gain(now), 0.5);
    EXPECT_DOUBLE_EQ(cell(*e, audio_loop_end, 0).num(), 30);
    // The tracked 40 s lay past the new end: the entry wrapped to its loop start.
    EXPECT_LT(cell(*e, audio_position, 0).num(), 0.5);
    global.tavelo_pause = 0;
    h->run(2);
    EXPECT_EQ(e->event_current, 2);
}

TEST_F(AudioChanges, ModifyEasesVolumeAndPitchInTheEntrysClass) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int voice = tone(1000, 10, "voice");
    global.tavelo_vol_voice = 0.5;
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_voice("Amarel", voice, 1, 0);
            tavelo_audio_modify("Amarel", 2, 0.2, 1, ease_linear, 0, 1, 0);
        }
    };
    run_seconds(0.5);
    const int clip = cell(*e, audio_handle, 0).as_int();
    // Half-way through the 1 s ease the volume is 1 + (0.2 - 1) / 2 = 0.6. The voice class volume
    // of 0.5 makes that a gain of 0.3, and the pitch is midway between 1 and 2.
    EXPECT_NEAR(cell(*e, audio_volume, 0).num(), 0.6, 0.02);
    EXPECT_NEAR(plat::audio_get_gain(clip), 0.3, 0.01);
    EXPECT_NEAR(plat::audio_get_pitch(clip), 1.5, 0.02);
    run_seconds(0.6);
    // At 1.1 s the ease is over, so exact values are expected: 0.2 * 0.5 = 0.1.
    EXPECT_DOUBLE_EQ(plat::audio_get_gain(clip), 0.1);
    EXPECT_DOUBLE_EQ(plat::audio_get_pitch(clip), 2);
    EXPECT_DOUBLE_EQ(cell(*e, audio_loop_end, 0).num(), 10);  // a voice keeps its region
    // The tracked clock runs at the pitch.
    const double at = cell(*e, audio_position, 0).num();
    run_seconds(0.5);
    // Half a second at pitch 2 moves the tracked position by 1 s.
    EXPECT_NEAR(cell(*e, audio_position, 0).num() - at, 1, 0.02);
}

TEST_F(AudioChanges, StopFadesOutRemovesAndEndsTheSpeakersTalking) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    character(e, "Amarel");
    const int voice = tone(1000, 10, "voice");
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_voice("Amarel", voice, 1, 0);
            tavelo_event_pause(0.5);
            tavelo_audio_stop("Amarel", 1, ease_linear);
        }
        if (tavelo_event()) tavelo_audio_stop(id_all);  // nothing left: completes at once
        if (tavelo_event()) tavelo_event_pause(5);
    };
    run_seconds(0.2);
    EXPECT_EQ(talking(e), 1);
    // The fade runs from 0.5 s to 1.5 s, so at 1.6 s the entry is gone and the empty stop after it
    // has completed too.
    run_seconds(1.4);
    EXPECT_EQ(talking(e), 0);
    EXPECT_EQ(rows(e->ds_audio), 0);
    EXPECT_EQ(e->event_current, 2);
    const auto s = finish();
    const double full = level(s, 1000, 0.1, 0.45);
    ASSERT_GT(full, 0.1);
    // The window is centred on 1.0 s, the middle of the fade.
    EXPECT_NEAR(level(s, 1000, 0.95, 1.05) / full, 0.5, 0.04);
    EXPECT_LT(level(s, 1000, 1.55, 1.6), 0.005);
}

TEST_F(AudioChanges, TwoVoicesOfOneSpeakerEachEndTheirOwnAction) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    character(e, "Amarel");
    const int short_line = tone(1000, 0.5, "short");
    const int long_line = tone(800, 1, "long");
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_voice("Amarel", long_line, 1, 0);
            tavelo_audio_play_voice("Amarel", short_line, 1, 0);
        }
        if (tavelo_event()) tavelo_event_pause(5);
    };
    run_seconds(0.75);
    EXPECT_EQ(rows(e->ds_audio), 1);  // the short one went at its own end
    EXPECT_EQ(talking(e), 1);         // the speaker still has a voice playing
    // The event waits for both voices: the short one ended at 0.5 s, but the long one holds it
    // until 1 s.
    EXPECT_EQ(e->event_current, 0);
    run_seconds(0.4);
    EXPECT_EQ(rows(e->ds_audio), 0);
    EXPECT_EQ(talking(e), 0);
    EXPECT_EQ(e->event_current, 1);
}

TEST_F(AudioChanges, BadInputCompletesAtOnceWithoutEffect) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int snd = tone(440, 5, "snd");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each call has one fault, such as an unknown sound, a negative or NaN number, a language
    // other than the en-US set in start(), or an id with no entry.
    const std::vector<std::function<void()>> calls = {
        [] { tavelo_audio_play_sound("a", 9999, 1, 0); },
        [] { tavelo_audio_play_sound("a", "no_such_sound", 1, 0); },
        [&] { tavelo_audio_play_sound("a", snd, -1, 0); },
        [&] { tavelo_audio_play_music("a", snd, nan, 0); },
        [&] { tavelo_audio_play_voice("Amarel", snd, 1, 0, "fr-FR"); },
        [&] { tavelo_audio_play_voice("Amarel", -5, 1, 0); },
        [&] { tavelo_audio_modify("bg", nan, 1, 1); },
        [] { tavelo_audio_modify("bg", 1, -0.5, 1); },
        [] { tavelo_audio_modify("nobody", 1, 1, 1); },
        [] { tavelo_audio_replace("bg", 0, 1); },
        [&] { tavelo_audio_replace(id_all, snd, 1); },
        [] { tavelo_audio_stop("nobody", 3); },
        [] { tavelo_audio_pause("nobody"); },
    };
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_audio_play_music("bg", snd, 1, 0);
        // One event per call makes a call that lasts longer than its step show up as a lower
        // event_current.
        for (const auto& call : calls)
            if (tavelo_event()) call();
        if (tavelo_event()) tavelo_event_pause(5);
    };
    // One step for the music and one for each of the 13 calls make 14 steps, which must leave the
    // closing pause, event 14, current.
    h->run(static_cast<int>(calls.size()) + 1);
    EXPECT_EQ(e->event_current, static_cast<int>(calls.size()) + 1);
    // A single row shows that no bad play call added an entry; the unchanged pitch and gain below
    // show that no modify took hold.
    ASSERT_EQ(rows(e->ds_audio), 1);
    const int clip = cell(*e, audio_handle, 0).as_int();
    EXPECT_DOUBLE_EQ(plat::audio_get_pitch(clip), 1);
    EXPECT_DOUBLE_EQ(plat::audio_get_gain(clip), 1);
    EXPECT_TRUE(plat::audio_is_playing(clip));
}

}  // namespace
}  // namespace sound_test
