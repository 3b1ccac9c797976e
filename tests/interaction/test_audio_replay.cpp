// Audio entries across jumps: a backward replay keeps looping sounds and music (resumed where
// their clocks stand, paused when paused, at their pitch) and drops one-shots and voices; a
// forward jump that passes a later play of an id starts that play afresh.
#include <gtest/gtest.h>

#include "engine/core/jumps.h"
#include "engine/core/queries.h"
#include "engine/interaction/audio.h"
#include "tests/interaction/sound_fixture.h"

namespace sound_test {
namespace {

class AudioReplay : public SoundTest {
protected:
    void jump(SoundStory* e, int event) {
        plat::with_instance(e, [event] { tavelo_goto(event); });
    }
};

TEST_F(AudioReplay, BackwardReplayKeepsTheMusicPlayingAndDropsTheVoice) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int bed = tone(440, 10, "bed");
    const int voice = tone(1000, 5, "voice");
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_audio_play_music("bg_music", bed, 0.5, 0);
        if (tavelo_event()) tavelo_event_pause(0.5);
        if (tavelo_event()) tavelo_audio_play_voice("Amarel", voice, 1, 0);
    };
    run_seconds(1.5);
    ASSERT_EQ(e->event_current, 2);
    ASSERT_EQ(rows(e->ds_audio), 2);
    const int music_clip = cell(*e, audio_handle, 0).as_int();
    const int voice_clip = cell(*e, audio_handle, 1).as_int();
    const double before = cell(*e, audio_position, 0).num();
    jump(e, 1);
    h->run(1);
    // Rebuilt and replayed to event 1: the voice is gone, the music resumed where it stood.
    EXPECT_EQ(e->event_current, 1);
    ASSERT_EQ(rows(e->ds_audio), 1);
    EXPECT_FALSE(plat::audio_exists(voice_clip));
    EXPECT_FALSE(plat::audio_exists(music_clip));  // the clear stopped it; a new clip plays
    const int resumed = cell(*e, audio_handle, 0).as_int();
    EXPECT_TRUE(plat::audio_is_playing(resumed));
    EXPECT_NEAR(plat::audio_get_position(resumed), before + frame, 0.02);
    EXPECT_NEAR(cell(*e, audio_position, 0).num(), before + frame, 0.02);
    run_seconds(0.25);
    EXPECT_EQ(rows(e->ds_audio), 1);
    run_seconds(0.5);
    EXPECT_EQ(rows(e->ds_audio), 2);  // the voice's event came again and started it afresh
    const auto s = finish();
    const double bed_level = level(s, 440, 0.5, 1.4);
    ASSERT_GT(bed_level, 0.05);
    EXPECT_NEAR(level(s, 440, 1.45, 1.75), bed_level, 0.01);  // no gap at the jump
    EXPECT_GT(level(s, 1000, 1.0, 1.4), 0.1);
    EXPECT_LT(level(s, 1000, 1.55, 1.95), 0.005);  // dropped until its event again
}

TEST_F(AudioReplay, ResumedLoopsKeepTheirPauseAndPitch) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int hum = tone(700, 10, "hum");
    const int bed = tone(440, 10, "bed");
    SoundStory::script = [&] {
        if (tavelo_event()) {
            tavelo_audio_play_sound("hum", hum, 1, 0, 1, 1);
            tavelo_audio_play_music("bg", bed, 1, 0);
            tavelo_event_pause(0.3);
        }
        if (tavelo_event()) {
            tavelo_audio_pause("hum");
            tavelo_audio_modify("bg", 1.5, 1, 0);
        }
        if (tavelo_event()) tavelo_event_pause(0.5);
        if (tavelo_event()) tavelo_event_pause(5);
    };
    run_seconds(1);
    ASSERT_EQ(e->event_current, 3);
    jump(e, 2);
    h->run(1);
    ASSERT_EQ(e->event_current, 2);
    ASSERT_EQ(rows(e->ds_audio), 2);
    const int hum_clip = cell(*e, audio_handle, 0).as_int();
    const int bed_clip = cell(*e, audio_handle, 1).as_int();
    EXPECT_EQ(cell(*e, audio_kind, 0), plat::Value(audio_kind_loop + audio_kind_paused));
    EXPECT_TRUE(plat::audio_is_paused(hum_clip));
    EXPECT_DOUBLE_EQ(plat::audio_get_pitch(bed_clip), 1.5);
    run_seconds(1);
    const auto s = finish();
    EXPECT_GT(level(s, 700, 0.05, 0.25), 0.1);
    EXPECT_LT(level(s, 700, 1.1, 1.9), 0.005);  // still paused after the replay
}

TEST_F(AudioReplay, ForwardJumpPastALaterPlayOfTheIdStartsItAfresh) {
    SoundStory* e = start();
    ASSERT_NE(e, nullptr);
    const int first = tone(440, 10, "first");
    const int second = tone(660, 10, "second");
    SoundStory::script = [&] {
        if (tavelo_event()) tavelo_audio_play_music("bg", first, 1, 0);
        if (tavelo_event()) tavelo_event_pause(5);
        if (tavelo_event()) tavelo_audio_play_music("bg", second, 1, 2);
        if (tavelo_event()) tavelo_event_pause(5);
    };
    run_seconds(1);
    ASSERT_GT(cell(*e, audio_position, 0).num(), 0.9);
    jump(e, 3);
    h->run(1);
    ASSERT_EQ(e->event_current, 3);
    ASSERT_EQ(rows(e->ds_audio), 1);
    const int clip = cell(*e, audio_handle, 0).as_int();
    EXPECT_LT(cell(*e, audio_position, 0).num(), 0.05);
    EXPECT_LT(plat::audio_get_position(clip), 0.05);
    EXPECT_DOUBLE_EQ(plat::audio_get_gain(clip), 1);  // at full volume, its fade passed
    run_seconds(0.5);
    const auto s = finish();
    EXPECT_GT(level(s, 660, 1.1, 1.4), 0.1);
    EXPECT_LT(level(s, 440, 1.1, 1.4), 0.005);
}

}  // namespace
}  // namespace sound_test
