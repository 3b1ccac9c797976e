// Sprites drawn per millisecond on the headless context: batched (draws sharing a texture go
// out together) against one GL call per draw, and with the texture changing on every draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/draw.h"
#include "platform/runtime.h"

namespace {

struct Headless {
    bool ok = false;
    int sprite = -1, other = -1;
    Headless() {
        plat::RunOptions o;
        o.headless = true;
        o.window_width = 640;
        o.window_height = 360;
        ok = plat::runtime_start(o);
        if (!ok) return;
        // Small sprites, so that the cost measured is the drawing layer's, not the fill.
        std::vector<std::uint8_t> px(8 * 8 * 4, 200);
        sprite = plat::sprite_add_from_pixels(px.data(), 8, 8, 1, 4, 4, "bench_a");
        other = plat::sprite_add_from_pixels(px.data(), 8, 8, 1, 4, 4, "bench_b");
    }
    ~Headless() {
        if (ok) plat::runtime_shutdown();
    }
};

Headless& headless() {
    static Headless h;
    return h;
}

enum class Mode { batched, unbatched, alternating };

void draw_sprites(benchmark::State& state, Mode mode) {
    Headless& h = headless();
    if (!h.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    plat::draw_set_batching(mode != Mode::unbatched);
    plat::draw_stats_reset();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            int spr = mode == Mode::alternating && (i & 1) ? h.other : h.sprite;
            plat::draw_sprite_ext(spr, 0, (i * 37) % 640, (i * 53) % 360, 1, 1, i % 360,
                                  plat::c_white, 1);
        }
        // Reading a pixel waits until the GPU has drawn everything.
        auto px = plat::surface_read_pixels(plat::application_surface(), 0, 0, 1, 1);
        benchmark::DoNotOptimize(px.data());
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    plat::draw_set_batching(true);
    auto stats = plat::draw_stats();
    state.counters["sprites_per_ms"] = static_cast<double>(state.iterations()) * n / std::max(ms, 1e-9);
    state.counters["gl_calls_per_frame"] =
        static_cast<double>(stats.batches) / static_cast<double>(std::max<long long>(1, state.iterations()));
}

void BM_DrawSpritesBatched(benchmark::State& s) { draw_sprites(s, Mode::batched); }
void BM_DrawSpritesOneCallEach(benchmark::State& s) { draw_sprites(s, Mode::unbatched); }
void BM_DrawSpritesAlternatingTexture(benchmark::State& s) { draw_sprites(s, Mode::alternating); }

BENCHMARK(BM_DrawSpritesBatched)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSpritesOneCallEach)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawSpritesAlternatingTexture)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
