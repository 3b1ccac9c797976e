// The engine's CPU per frame for sound, beside the mixer: 32 audio entries fading in, looping on
// their regions and wrapping, and a dialogue line typing with text beeps, in one headless run.
// Each iteration is one frame; engine_us_per_frame counts only the story's step (the audio
// actions and the step-end clock) and the typewriter, frame_us the whole frame with the mixer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/utilities.h"
#include "engine/tavelo.h"
#include "engine/text/layout.h"
#include "engine/text/typewriter.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/runtime.h"

namespace {

using clock_type = std::chrono::steady_clock;

double engine_us = 0;  // time spent in the engine's sound work, summed over the frames
int tone = -1, beep_high = -1, beep_low = -1, font = -1;

int add_tone(double freq, double seconds, const char* name) {
    const int rate = 48000;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * freq * double(i) / rate));
    return plat::sound_add_samples(s.data(), static_cast<long>(s.size()), 1, rate, name);
}

// A line of the speaker, laid out afresh whenever the last one has typed out.
void lay_line(EngineObject& e) {
    const plat::Handle t = e.ds_text;
    if (plat::grid_height(t) == 0) {
        const int r = sys_grid_append(t);
        plat::grid_set(t, ent_name, r, "Amarel");
        for (int c = ent_col1; c <= ent_col4; ++c) plat::grid_set(t, c, r, colour_white);
        plat::grid_set(t, text_font, r, font);
        plat::grid_set(t, text_shadow, r, value_none);
        plat::grid_set(t, text_outline, r, value_none);
        plat::grid_set(t, text_line_widths, r, -1);
        plat::grid_set(t, text_links, r, -1);
        plat::grid_set(t, text_surf, r, -1);
    } else if (plat::grid_get(t, text_char_index, 0).num() <
               plat::grid_get(t, text_char_count, 0).num()) {
        return;
    }
    const int old = plat::grid_get(t, text_surf, 0).as_int();
    if (old > 0 && plat::surface_exists(old)) plat::surface_free(old);
    sys_text_init(t, 0, "Amarel||The quick brown fox jumps over the lazy dog, twice.", "k", 1200,
                  style_keep, style_keep, style_keep, style_keep, style_keep, style_keep,
                  style_keep);
}

struct SoundBench : EngineObject {
    void on_create() override { tavelo_object_init(); }
    void on_step() override {
        const auto t0 = clock_type::now();
        tavelo_event_set_target();
        if (tavelo_event()) {
            tavelo_vox_play("Amarel", {beep_high, beep_low}, 0.75, 1.75, 1);
            // Fades that never end keep every entry's per-step work running.
            for (int i = 0; i < 16; ++i)
                tavelo_audio_play_music("music" + std::to_string(i), tone, 0.5, 1e6, 1, 0.1 * i,
                                        0.1 * i + 0.4, 0);
            for (int i = 0; i < 16; ++i)
                tavelo_audio_play_sound("loop" + std::to_string(i), tone, 0.5, 1e6, 1, 1);
        }
        tavelo_event_reset_target();
        engine_us += std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
    }
    void on_draw() override {
        const auto t0 = clock_type::now();
        lay_line(*this);
        sys_text_perform(ds_text, 0);
        engine_us += std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
    }
};

struct Run {
    bool ok = false;
    Run() {
        plat::object_register<SoundBench>("obj_sound_bench");
        plat::RoomDef room;
        room.name = "rm_sound_bench";
        room.width = 320;
        room.height = 180;
        room.instances.push_back({plat::object_index<SoundBench>(), 0, 0});
        plat::room_add(room);
        tavelo_register_boot();
        plat::RunOptions o;
        o.headless = true;
        o.dt = 1.0 / 60;
        o.window_width = 320;
        o.window_height = 180;
        ok = plat::runtime_start(o);
        if (!ok) return;
        tone = add_tone(440, 2, "bench_tone");
        beep_high = add_tone(1000, 0.03, "bench_beep_high");
        beep_low = add_tone(600, 0.03, "bench_beep_low");
        font = plat::font_add(plat::font_system_path("mono"), 16, "bench_mono");
        global.text_speed = 30;
    }
    ~Run() {
        if (ok) plat::runtime_shutdown();
    }
};

void BM_SoundFrame(benchmark::State& state) {
    static Run run;
    if (!run.ok) {
        state.SkipWithError("no headless runtime");
        return;
    }
    for (int i = 0; i < 30; ++i) plat::runtime_frame();  // every entry started and fading
    engine_us = 0;
    const auto t0 = clock_type::now();
    for (auto _ : state) plat::runtime_frame();
    const double all = std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
    const auto iterations = std::max<benchmark::IterationCount>(1, state.iterations());
    const double n = static_cast<double>(iterations);
    state.counters["engine_us_per_frame"] = engine_us / n;
    state.counters["frame_us"] = all / n;
    EngineObject* e = nullptr;
    for (SoundBench* in : plat::instances_of_type<SoundBench>()) e = in;
    state.counters["entries"] = e ? plat::grid_height(e->ds_audio) : 0;
}

BENCHMARK(BM_SoundFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
