// Sound assets and instances, heard through the loopback mixer: what a test plays is rendered
// frame by frame into a wave file, which the test reads back.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/internal/backend.h"
#include "platform/runtime.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace plat;

// Plays sounds through the platform's mixer and checks both what the calls answer and what was
// really heard. Time moves only when a test calls the audio update, one sixtieth of a second at a
// time, so a moment in the output file follows from the number of frames run before it: after 60
// frames the file holds one second. A typical test opens the mixer, plays and runs frames, then
// closes it and measures the loudness of stretches of the file. Sounds and the voice limit outlive
// a single test and are therefore reset by the fixture.
constexpr double frame_dt = 1.0 / 60;
// The mixer's output rate, which rms() also assumes when it turns seconds into samples. It divides
// evenly by 60: one frame is 800 samples, so the times in the tests carry no rounding.
constexpr int out_rate = 48000;

// Writes the same wave to each channel, interleaved. The peak is 0.5, so a steady tone has an RMS
// of 0.5 / sqrt(2), about 0.354, and can be raised by half without reaching full scale.
std::vector<float> sine(double seconds, int rate = out_rate, int channels = 1, double freq = 440) {
    long frames = long(seconds * rate);
    std::vector<float> s(size_t(frames) * channels);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i) * channels + c] = float(0.5 * std::sin(2 * M_PI * freq * i / rate));
    return s;
}

int add_tone(double seconds, const std::string& name = "tone") {
    auto s = sine(seconds);
    // The call takes a count of frames; the sample count serves here because the tone has one
    // channel.
    return sound_add_samples(s.data(), long(s.size()), 1, out_rate, name);
}

// Takes interleaved samples, hence the division: libsndfile counts frames here, one sample for
// each channel. The answer is false only if the file cannot be created in that format.
bool write_sound(const fs::path& path, int format, const std::vector<float>& s, int channels,
                 int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    sf_writef_float(f, s.data(), sf_count_t(s.size() / channels));
    sf_close(f);
    return true;
}

// Left channel of a wave file.
std::vector<float> read_left(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> all(size_t(info.frames) * info.channels);
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    std::vector<float> left(size_t(info.frames));
    // The samples are interleaved, so the first of each group of `channels` belongs to the left
    // side.
    for (size_t i = 0; i < left.size(); ++i) left[i] = all[i * info.channels];
    return left;
}

// Loudness between two times in seconds. The end is cut to the length of the samples, and a
// stretch that lies wholly past the end answers 0, the same as silence; the tests that look for
// silence also check that sound is heard elsewhere in the file.
double rms(const std::vector<float>& s, double from, double to) {
    size_t a = size_t(from * out_rate), b = std::min(s.size(), size_t(to * out_rate));
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(b - a));
}

// Gives each test an empty folder, an empty sound table and a closed mixer. The usual order is
// open(), plays mixed with run_frames(), then finish(), which is the point from which the output
// can be read.
class Audio : public ::testing::Test {
protected:
    fs::path dir;
    fs::path out;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tavelo_audio_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        out = dir / "out.wav";
        sound_clear_all();
        // One test lowers this limit to 3, which would otherwise stay in force for those after it.
        audio_set_max_voices(64);
    }
    void TearDown() override {
        // Many tests end without finish() and leave the mixer open. After finish() this is a
        // second close, which has to do no harm. It comes before the folder is removed because the
        // output file lies in there.
        internal::audio_close();
        sound_clear_all();
        fs::remove_all(dir);
    }
    // The headless options with an output path send the mix to a file, so no sound card is needed.
    // A failed check here ends this helper but not the test that called it.
    void open() {
        RunOptions o;
        o.headless = true;
        o.audio_out = out.string();
        ASSERT_TRUE(internal::audio_open(o));
        ASSERT_TRUE(audio_device_open());
    }
    static void run_frames(int n) {
        for (int i = 0; i < n; ++i) internal::audio_update(frame_dt);
    }
    // Closes first, so that the wave file is complete when it is read. Frames run after this no
    // longer reach the file.
    std::vector<float> finish() {
        internal::audio_close();
        return read_left(out);
    }
};

TEST_F(Audio, OutputFollowsInstanceGainTimesAssetGain) {
    struct Case {
        double instance, asset, ratio;
    };
    // The expected ratio is instance gain times asset gain. The loudest case raises the tone's
    // peak from 0.5 to 0.75, still below full scale, so clipping cannot bend the result.
    const Case cases[] = {{0.5, 1, 0.5}, {1, 0.5, 0.5}, {0.5, 0.5, 0.25}, {0, 1, 0}, {1.5, 1, 1.5}};
    open();
    int snd = add_tone(2);
    // One reference second at gain 1, then one second per case.
    int h = audio_play(snd, 0, true);
    run_frames(60);
    audio_stop(h);
    for (const Case& c : cases) {
        sound_set_asset_gain(snd, c.asset);
        h = audio_play(snd, 0, true);
        // Set before the first frame is run and with no fade time, so the whole second is heard at
        // this gain.
        audio_set_gain(h, c.instance, 0);
        run_frames(60);
        audio_stop(h);
    }
    auto s = finish();
    double ref = rms(s, 0.1, 0.9);
    // Stops here if the reference is silent, as the ratios below divide by it.
    ASSERT_GT(ref, 0.1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Second 0 is the reference, so case i fills the time from 1 + i to 2 + i. A tenth of a
        // second is left out at both ends to keep clear of the starts and stops.
        double got = rms(s, 1.1 + double(i), 1.9 + double(i)) / ref;
        EXPECT_NEAR(got, cases[i].ratio, 0.02) << "case " << i;
    }
}

TEST_F(Audio, FadeRampsOverItsTime) {
    open();
    int h = audio_play(add_tone(3), 0, true);
    audio_set_gain(h, 0, 0);
    run_frames(6);                  // 0.1 s of silence
    // The fade of 500 ms takes 30 frames. After 15 of them the gain is half way; the next 15
    // complete it, and the last 30 give half a second at full gain to compare with.
    audio_set_gain(h, 1, 500);
    run_frames(15);
    EXPECT_NEAR(audio_get_gain(h), 0.5, 0.01);
    run_frames(15 + 30);
    EXPECT_DOUBLE_EQ(audio_get_gain(h), 1);
    auto s = finish();

    double full = rms(s, 0.7, 1.1);
    ASSERT_GT(full, 0.1);
    EXPECT_LT(rms(s, 0.0, 0.1), 0.001);
    double last = 0;
    for (int i = 0; i < 5; ++i) {  // five 100 ms windows across the fade
        double w = rms(s, 0.1 + 0.1 * i, 0.2 + 0.1 * i) / full;
        EXPECT_GT(w, last + 0.1) << "window " << i;
        // The gain climbs by 0.2 in each window, so its middle value is 0.1, 0.3, 0.5, 0.7 and
        // 0.9. The RMS of a rising stretch lies a little above that: the first window, from 0 to
        // 0.2, gives about 0.115, which the tolerance covers.
        EXPECT_NEAR(w, 0.1 + 0.2 * i, 0.06) << "window " << i;
        last = w;
    }
}

TEST_F(Audio, PauseHoldsThePositionAndSilences) {
    open();
    int h = audio_play(add_tone(3), 0, false);
    run_frames(30);
    audio_pause(h);
    double held = audio_get_position(h);
    EXPECT_NEAR(held, 0.5, 0.02);
    run_frames(30);
    EXPECT_TRUE(audio_is_paused(h));
    EXPECT_TRUE(audio_exists(h));
    // Compared exactly: a paused instance must not move at all over the 30 frames.
    EXPECT_DOUBLE_EQ(audio_get_position(h), held);
    audio_set_position(h, 2);  // a seek while paused stays paused
    EXPECT_TRUE(audio_is_paused(h));
    EXPECT_DOUBLE_EQ(audio_get_position(h), 2);
    audio_resume(h);
    EXPECT_FALSE(audio_is_paused(h));
    run_frames(30);
    // The seek to 2 s is where playing goes on, and half a second later the tone of 3 s is still
    // short of its end.
    EXPECT_NEAR(audio_get_position(h), 2.5, 0.02);
    auto s = finish();
    // The three stretches are the half seconds before, during and after the pause. The last one
    // shows that the instance is really heard again and not just counted on.
    EXPECT_GT(rms(s, 0.1, 0.45), 0.1);
    EXPECT_LT(rms(s, 0.55, 0.95), 0.001);
    EXPECT_GT(rms(s, 1.05, 1.45), 0.1);
}

TEST_F(Audio, EndedInstancesAnswerEveryCallSafely) {
    open();
    int snd = add_tone(0.25);
    int other = audio_play(snd, 0, true);
    int stopped = audio_play(snd, 0, false);
    audio_stop(stopped);
    int played_out = audio_play(snd, 0, false);
    run_frames(20);  // a third of a second: past its end
    // In the range of instance handles but far beyond those given out, so it stands for a handle
    // that was never valid.
    const int never = first_sound_instance + 5000;

    // Three ways to hold a dead handle: stopped by a call, played to its end, and never given out.
    // Each must take all the setters without effect and answer with neutral values, 1 for gain and
    // pitch and 0 for position and length.
    for (int h : {stopped, played_out, never}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(audio_exists(h));
        audio_stop(h);
        audio_pause(h);
        audio_resume(h);
        audio_set_gain(h, 0.3, 100);
        audio_set_pitch(h, 2);
        audio_set_position(h, 0.1);
        audio_set_loop(h, true);
        // Asked again because none of the calls above, resume included, may bring the instance
        // back.
        EXPECT_FALSE(audio_exists(h));
        EXPECT_FALSE(audio_is_playing(h));
        EXPECT_FALSE(audio_is_paused(h));
        EXPECT_FALSE(audio_is_looping(h));
        EXPECT_EQ(audio_get_gain(h), 1);
        EXPECT_EQ(audio_get_pitch(h), 1);
        EXPECT_EQ(audio_get_position(h), 0);
        EXPECT_EQ(audio_length(h), 0);
    }
    // The looping one was left alone, and handles are never given out twice.
    EXPECT_TRUE(audio_is_playing(other));
    EXPECT_EQ(audio_get_gain(other), 1);
    EXPECT_EQ(audio_get_pitch(other), 1);
    EXPECT_GT(audio_play(snd, 0, false), played_out);
}

TEST_F(Audio, LoopingWrapsAndOneShotsEnd) {
    open();
    int snd = add_tone(0.5);
    int once = audio_play(snd, 0, false);
    int loop = audio_play(snd, 0, true);
    run_frames(27);  // 0.45 s
    EXPECT_TRUE(audio_exists(once));
    run_frames(6);   // 0.55 s
    EXPECT_FALSE(audio_exists(once));
    EXPECT_TRUE(audio_is_playing(loop));
    // After 33 frames (0.55 s) the loop of 0.5 s is 0.05 s into its second round.
    EXPECT_NEAR(audio_get_position(loop), 0.05, 0.02);
    audio_set_position(loop, 1.2);  // past the end of a loop wraps around
    EXPECT_NEAR(audio_get_position(loop), 0.2, 0.001);
    audio_set_position(loop, -1);
    EXPECT_EQ(audio_get_position(loop), 0);
}

TEST_F(Audio, PitchSpeedsThePositionAndMultipliesWithTheAsset) {
    open();
    int snd = add_tone(3);
    int h = audio_play(snd, 0, false);
    audio_set_pitch(h, 2);
    // The same call takes an asset number or an instance handle. The two factors are multiplied: 2
    // * 0.5 moves the position by 0.5 s in 30 frames, and once the asset's factor is 1 again the
    // next 30 frames add a whole second, which gives 1.5.
    audio_set_pitch(snd, 0.5);  // the asset's factor: heard pitch 1
    run_frames(30);
    EXPECT_NEAR(audio_get_position(h), 0.5, 0.02);
    audio_set_pitch(snd, 1);
    run_frames(30);
    EXPECT_NEAR(audio_get_position(h), 1.5, 0.02);
    // The instance answers its own factor, without the asset's.
    EXPECT_EQ(audio_get_pitch(h), 2);
}

// With three places taken by a (1), b (1) and c (2), a play at priority 0 is refused. One at 1
// pushes out a, the older of the two lowest. That leaves b, c and d, so the play at 5 takes the
// place of b, again the oldest at priority 1.
TEST_F(Audio, LowestPriorityThenOldestGivesWay) {
    audio_set_max_voices(3);
    open();
    int snd = add_tone(3);
    int a = audio_play(snd, 1, true);
    int b = audio_play(snd, 1, true);
    int c = audio_play(snd, 2, true);
    EXPECT_EQ(audio_play(snd, 0, true), -1);  // below everything playing: refused
    int d = audio_play(snd, 1, true);           // equal: the oldest of the lowest goes
    EXPECT_FALSE(audio_exists(a));
    EXPECT_TRUE(audio_exists(b) && audio_exists(c) && audio_exists(d));
    audio_pause(b);                             // a paused instance still holds its place
    int e = audio_play(snd, 5, true);
    EXPECT_FALSE(audio_exists(b));
    EXPECT_TRUE(audio_exists(c) && audio_exists(d) && audio_exists(e));
    EXPECT_EQ(audio_play_count(snd), 5) << "every start counts, the refused one does not";
    // A number that belongs to no sound answers 0.
    EXPECT_EQ(audio_play_count(snd + 100), 0);
}

// An asset number in place of a handle reaches all instances of that sound and no others, which
// `keep`, playing another sound, is there to show.
TEST_F(Audio, AssetHandleActsOnEveryInstance) {
    open();
    int snd = add_tone(3);
    int keep = audio_play(add_tone(3, "other"), 0, true);
    int x = audio_play(snd, 0, true), y = audio_play(snd, 0, true);
    EXPECT_TRUE(audio_is_playing(snd));
    audio_pause(snd);
    EXPECT_TRUE(audio_is_paused(x) && audio_is_paused(y));
    EXPECT_FALSE(audio_is_paused(keep));
    audio_resume(snd);
    EXPECT_FALSE(audio_is_paused(snd));

    // The asset's position is where its next plays start.
    audio_set_position(snd, 1.25);
    EXPECT_EQ(audio_get_position(snd), 1.25);
    // Setting the asset's position leaves the instances that are already playing where they are.
    EXPECT_LT(audio_get_position(x), 0.1);
    int z = audio_play(snd, 0, false);
    EXPECT_NEAR(audio_get_position(z), 1.25, 0.001);
    EXPECT_EQ(audio_length(snd), 3);
    EXPECT_EQ(audio_length(z), 3);

    audio_stop(snd);
    EXPECT_FALSE(audio_exists(x) || audio_exists(y) || audio_exists(z));
    EXPECT_FALSE(audio_is_playing(snd));
    EXPECT_TRUE(audio_is_playing(keep));
    audio_stop_all();
    EXPECT_FALSE(audio_exists(keep));
}

TEST_F(Audio, SoundFilesDecodeByNumberAndName) {
    auto stereo = sine(0.5, 22050, 2);
    ASSERT_TRUE(write_sound(dir / "snd_beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, stereo, 2, 22050));
    auto mono = sine(1.0, 44100);
    ASSERT_TRUE(write_sound(dir / "music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, mono, 1, 44100));
    fs::create_directories(dir / "empty.wav");  // a folder, not a file

    // Without a name of its own the sound is called after its file, less the extension; the second
    // one is given a name.
    int beep = sound_add((dir / "snd_beep.wav").string());
    int music = sound_add((dir / "music.ogg").string(), "bg_music");
    ASSERT_EQ(beep, 1);
    ASSERT_EQ(music, 2);
    EXPECT_EQ(sound_get_name(beep), "snd_beep");
    EXPECT_EQ(sound_find("bg_music"), music);
    EXPECT_EQ(sound_find("nothing"), -1);
    EXPECT_NEAR(sound_get_length(beep), 0.5, 1e-3);
    // The compressed file gets a wider tolerance than the plain one.
    EXPECT_NEAR(sound_get_length(music), 1.0, 0.01);

    EXPECT_EQ(sound_add((dir / "missing.wav").string()), -1);
    EXPECT_EQ(sound_add((dir / "empty.wav").string()), -1);
    std::FILE* junk = std::fopen((dir / "junk.wav").c_str(), "wb");
    std::fputs("not a sound at all", junk);
    std::fclose(junk);
    EXPECT_EQ(sound_add((dir / "junk.wav").string()), -1);
    // The three failed adds have taken no numbers.
    EXPECT_EQ(sound_count(), 2);
    // Zero, a negative number, the one just after the last sound, and an instance handle used as
    // an asset number.
    for (int bad : {0, -1, 3, first_sound_instance}) {
        EXPECT_FALSE(sound_exists(bad));
        EXPECT_EQ(sound_get_name(bad), "");
        EXPECT_EQ(audio_play(bad, 0, false), -1);
    }

    // Both are heard once a device is open, the stereo one on both sides as recorded.
    open();
    int h = audio_play(beep, 0, false);
    // 32 frames are 0.533 s, just past the end of the half-second sound.
    run_frames(32);
    EXPECT_FALSE(audio_exists(h));
    auto s = finish();
    // The file has a rate of 22050, so both the loudness and the time it fills must survive the
    // change to the output rate.
    EXPECT_NEAR(rms(s, 0.05, 0.45), 0.5 / std::sqrt(2.0), 0.03);
}

// A sound file's header is read when it is added, its samples on its first play: the start of
// a program reads only what it plays. A file that no longer reads then plays silence.
TEST_F(Audio, SoundFilesAreReadOnTheirFirstPlay) {
    for (const char* name : {"ref.wav", "tone.wav", "gone.wav"})
        ASSERT_TRUE(write_sound(dir / name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, sine(0.5, 44100), 1,
                                44100));
    open();
    std::vector<int> snds;
    for (const char* name : {"ref.wav", "tone.wav", "gone.wav"})
        snds.push_back(sound_add((dir / name).string()));
    EXPECT_NEAR(sound_get_length(snds[2]), 0.5, 1e-3);
    // Replaced by a softer tone before its first play: the new samples are heard. Removed: the
    // sound plays silence.
    auto softer = sine(0.5, 44100);
    for (float& x : softer) x *= 0.4f;
    // Length, rate and format stay the same, so the header read at the add still describes the new
    // file; only the samples differ.
    ASSERT_TRUE(write_sound(dir / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, softer, 1, 44100));
    fs::remove(dir / "gone.wav");
    for (int snd : snds) {  // each alone for 36 frames (0.6 s)
        audio_play(snd, 0, false);
        run_frames(36);
    }
    const auto s = finish();
    const double ref = rms(s, 0.1, 0.4);
    EXPECT_GT(ref, 0.1);
    // Each sound has a slot of 0.6 s, and the windows sit at the same place in each: 0.1 to 0.4,
    // 0.7 to 1.0 and 1.3 to 1.6. The ratio is the 0.4 by which the samples were scaled.
    EXPECT_NEAR(rms(s, 0.7, 1.0) / ref, 0.4, 0.03);
    EXPECT_LT(rms(s, 1.3, 1.6), 1e-4);
}

// 8- and 16-bit files keep their recorded words: what is heard is, sample for sample, what the
// same samples read as floats and added from memory give.
TEST_F(Audio, PcmFilesMixLikeTheirSamplesAsFloats) {
    struct Case {
        const char* name;
        int format, channels;
    };
    for (const Case c : {Case{"words.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
                         Case{"bytes.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1}}) {
        SCOPED_TRACE(c.name);
        sound_clear_all();
        const fs::path file = dir / c.name;
        ASSERT_TRUE(write_sound(file, c.format, sine(0.4, out_rate, c.channels, 330), c.channels,
                                out_rate));
        SF_INFO info{};
        // The floats are taken from the written file and not from the sine, because writing rounds
        // them to 8 or 16 bits and the mixes could not then match exactly.
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        ASSERT_TRUE(f);
        std::vector<float> floats(size_t(info.frames) * info.channels);
        sf_readf_float(f, floats.data(), info.frames);
        sf_close(f);
        open();
        const int from_file = sound_add(file.string());
        // Counts frames, as one of the two files is stereo.
        const int from_memory = sound_add_samples(floats.data(), long(info.frames), c.channels,
                                                  out_rate, "floats");
        // A slot of 0.5 s is longer than the 0.4 s tone, so the first sound has ended before the
        // second starts and the two do not mix.
        for (int snd : {from_file, from_memory}) {  // each alone for 30 frames (0.5 s)
            audio_play(snd, 0, false);
            run_frames(30);
        }
        const auto mixed = finish();
        // 30 * 48000 / 60 = 24000 samples. Sample i of the first slot then has its partner exactly
        // this far on, which holds because a frame gives a whole number of samples.
        const size_t half = size_t(30 * out_rate / 60);
        ASSERT_EQ(mixed.size(), 2 * half);
        EXPECT_GT(rms(mixed, 0.05, 0.35), 0.2);
        for (size_t i = 0; i < half; ++i) ASSERT_EQ(mixed[i], mixed[i + half]) << i;
    }
}

// A sound played by an object of a headless run lands in the run's output file, one frame's
// worth of samples per frame.
struct TonePlayer : Instance {
    // Read by on_create, so the test has to set it before the run starts.
    static inline int sound = -1;
    int handle = -1, steps = 0;
    void on_create() override { handle = audio_play(sound, 0, true); }
    void on_step() override {
        // True for one step only, half a second into the run, so the output falls to half its
        // loudness there.
        if (++steps == 30) audio_set_gain(handle, 0.5, 0);
    }
};

TEST_F(Audio, RunWritesItsMixToTheAudioOutFile) {
    TonePlayer::sound = add_tone(2);
    {
        // The inner block ends the harness, and the run with it, before the output file is opened
        // below.
        test::Harness h;
        h.options().audio_out = out.string();
        h.room<TonePlayer>();
        ASSERT_TRUE(h.start());
        h.run(60);
    }
    SF_INFO info{};
    SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_TRUE(f);
    sf_close(f);
    // sf_open filled this in, so it can still be read after the file is closed.
    EXPECT_EQ(info.samplerate, out_rate);
    EXPECT_EQ(info.frames, out_rate);  // 60 frames of 1/60 s
    auto s = read_left(out);
    double loud = rms(s, 0.05, 0.45);
    EXPECT_GT(loud, 0.1);
    // The gain changes at 0.5 s, and the two windows keep 0.05 s away from it on either side.
    EXPECT_NEAR(rms(s, 0.55, 0.95) / loud, 0.5, 0.02);
}

TEST(AudioSilent, WithoutADeviceInstancesStillKeepTime) {
    sound_clear_all();
    // This test does not use the fixture, so it depends on earlier ones having closed the mixer
    // and clears the sounds itself.
    ASSERT_FALSE(audio_device_open());
    auto s = sine(0.5);
    int snd = sound_add_samples(s.data(), long(s.size()), 1, out_rate, "t");
    int h = audio_play(snd, 0, false);
    for (int i = 0; i < 15; ++i) internal::audio_update(frame_dt);
    // With no device the position is just the sum of the frame times, which allows a far tighter
    // tolerance than in the tests with a mixer.
    EXPECT_NEAR(audio_get_position(h), 0.25, 1e-9);
    audio_pause(h);
    for (int i = 0; i < 15; ++i) internal::audio_update(frame_dt);
    EXPECT_NEAR(audio_get_position(h), 0.25, 1e-9);
    audio_resume(h);
    // 15 + 16 playing frames make 0.517 s, past the end of the 0.5 s tone. With 15 the sum would
    // land on the end itself, where rounding decides.
    for (int i = 0; i < 16; ++i) internal::audio_update(frame_dt);
    EXPECT_FALSE(audio_exists(h));
    sound_clear_all();
}

}  // namespace
