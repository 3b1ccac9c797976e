#pragma once
// A story runner for the sound tests: one engine object whose step runs the test's story
// between the step brackets at a fixed 1/60 s frame, with the mixer rendering every frame into
// a wave file that the test reads back once the run is over.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/core/events.h"
#include "platform/audio.h"
#include "platform/containers.h"
#include "platform/runtime.h"
#include "tests/support/harness.h"

namespace sound_test {

inline const bool default_signals = [] {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    return true;
}();

constexpr int rate = 48000;
constexpr double frame = 1.0 / 60;

struct SoundStory : EngineObject {
    static inline std::function<void()> script;  // the event blocks
    static inline std::function<void()> draw;    // the draw event
    static inline std::function<void()> input;   // the input event
    static inline int steps = 0;
    void on_create() override { tavelo_object_init(); }
    void on_input() override {
        if (input) input();
    }
    void on_step() override {
        ++steps;
        tavelo_event_set_target();
        if (script) script();
        tavelo_event_reset_target();
    }
    void on_draw() override {
        if (draw) draw();
    }
};

// The continue input as the player controls give it.
inline void press_continue() {
    EngineObject* e = sys_engine();
    if (!e) return;
    if (e->action_complete < e->action_count && e->action_skip == 0) e->action_skip = 1;
    e->text_continue = 1;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("tavelo_sound_") + std::to_string(::getpid()) + "_" +
               info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SoundStory::script = nullptr;
        SoundStory::draw = nullptr;
        SoundStory::input = nullptr;
        SoundStory::steps = 0;
        plat::RunOptions o = plat::test::Harness::default_options();
        o.dt = frame;
        o.audio_out = (dir / "out.wav").string();
        h = std::make_unique<plat::test::Harness>(o);
        plat::test::object<SoundStory>("obj_sound_story");
    }
    void TearDown() override {
        SoundStory::script = nullptr;
        SoundStory::draw = nullptr;
        SoundStory::input = nullptr;
        h.reset();
        global = Config{};
        std::filesystem::remove_all(dir);
    }

    SoundStory* start() {
        plat::add_startup_hook(boot_config);
        h->room<SoundStory>("rm_sound", 64, 64);
        if (!h->start()) return nullptr;
        global.tavelo_lang_audio = "en-US";
        return h->first<SoundStory>();
    }
    void run_seconds(double s) { h->run(static_cast<int>(std::lround(s / frame))); }
    // Ends the run and answers the left channel of what was mixed.
    std::vector<float> finish() {
        SoundStory::script = nullptr;
        SoundStory::draw = nullptr;
        h.reset();
        SF_INFO info{};
        SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
        if (!f) return {};
        std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
        sf_readf_float(f, all.data(), info.frames);
        sf_close(f);
        std::vector<float> left(static_cast<size_t>(info.frames));
        for (size_t i = 0; i < left.size(); ++i) left[i] = all[i * info.channels];
        return left;
    }

    // A sine tone of amplitude 0.5, mono at the mix rate.
    static int tone(double freq, double seconds, const std::string& name) {
        const long n = static_cast<long>(seconds * rate);
        std::vector<float> s(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i)
            s[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(2 * M_PI * freq * i / rate));
        return plat::sound_add_samples(s.data(), n, 1, rate, name);
    }
    // Amplitude of one frequency in the window [from, to) seconds of the output.
    static double level(const std::vector<float>& s, double freq, double from, double to) {
        const size_t a = static_cast<size_t>(from * rate);
        const size_t b = std::min(s.size(), static_cast<size_t>(to * rate));
        if (b <= a) return 0;
        // The projection on a rotating phasor, turned by one fixed step per sample.
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI * freq / rate);
        std::complex<double> phasor = std::polar(1.0, -2 * M_PI * freq * double(a) / rate);
        std::complex<double> sum = 0;
        for (size_t i = a; i < b; ++i) {
            sum += double(s[i]) * phasor;
            phasor *= turn;
        }
        return 2 * std::abs(sum) / double(b - a);
    }
    static double rms(const std::vector<float>& s, double from, double to) {
        const size_t a = static_cast<size_t>(from * rate);
        const size_t b = std::min(s.size(), static_cast<size_t>(to * rate));
        if (b <= a) return 0;
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(b - a));
    }

    std::filesystem::path dir;
    std::unique_ptr<plat::test::Harness> h;
};

// Cells of the audio table.
inline const plat::Value& cell(const EngineObject& e, int col, int row) {
    return plat::grid_get(e.ds_audio, col, row);
}
inline int rows(plat::Handle t) { return plat::grid_exists(t) ? plat::grid_height(t) : 0; }

}  // namespace sound_test
