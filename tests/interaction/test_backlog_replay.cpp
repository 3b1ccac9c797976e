// The voice replay as heard: the selected entry's clips one after the other, each stopped
// 0.05 s before its end, read back from the mixer's output.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio.h"
#include "tests/interaction/backlog_fixture.h"

namespace backlog_test {
namespace {

constexpr int rate = 48000;

class BacklogReplayTest : public BacklogTest {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tavelo_backlog_replay_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        BacklogTest::SetUp();
    }
    void TearDown() override {
        BacklogTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    plat::RunOptions options() override {
        plat::RunOptions o = BacklogTest::options();
        o.audio_out = (dir / "out.wav").string();
        return o;
    }
    // A 440 Hz tone of the given amplitude and length.
    static int tone(const std::string& name, double amplitude, double seconds) {
        const long n = static_cast<long>(seconds * rate);
        std::vector<float> s(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i)
            s[static_cast<size_t>(i)] =
                static_cast<float>(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate));
        return plat::sound_add_samples(s.data(), n, 1, rate, name);
    }
    // Ends the run and answers the root mean square of the left channel in each window.
    std::vector<double> levels(const std::vector<std::pair<double, double>>& windows) {
        h.reset();
        SF_INFO info{};
        SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
        if (!f) return {};
        std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
        sf_readf_float(f, all.data(), info.frames);
        sf_close(f);
        std::vector<double> out;
        for (const auto& [from, to] : windows) {
            const long a = static_cast<long>(from * info.samplerate);
            const long b = std::min<long>(static_cast<long>(to * info.samplerate), info.frames);
            double sum = 0;
            for (long i = a; i < b; ++i) {
                const double v = all[static_cast<size_t>(i) * info.channels];
                sum += v * v;
            }
            out.push_back(b > a ? std::sqrt(sum / double(b - a)) : -1);
        }
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(BacklogReplayTest, TheSelectedEntrysVoicesPlayInOrder) {
    const int loud = tone("t_log_loud", 0.5, 0.3);
    const int soft = tone("t_log_soft", 0.2, 0.3);
    tavelo_log_add(0, "spoken", "Mara");
    tavelo_log_add(0, loud);
    tavelo_log_add(0, soft);
    add("silent");
    EXPECT_EQ(plat::grid_get(global.ds_log, voice_list, 0).text(), "t_log_loud|t_log_soft|");
    h->run(1);
    open();
    press("UP");
    h->run(1);
    press("SPACE");
    const double t0 = double(h->frame()) / 60;
    h->run(60);
    const auto rms = levels({{t0 + 0.08, t0 + 0.2},
                             {t0 + 0.42, t0 + 0.52},
                             {t0 + 0.75, t0 + 0.95}});
    ASSERT_EQ(rms.size(), 3u);
    // The first clip, then the second (the mixer's mono-to-stereo gain is the same for both).
    EXPECT_GT(rms[0], 0.1);
    EXPECT_NEAR(rms[1] / rms[0], 0.2 / 0.5, 0.02);
    EXPECT_LT(rms[2], 0.005);  // then nothing
}

}  // namespace
}  // namespace backlog_test
